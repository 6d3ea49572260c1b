"""Today's federal law end to end: TAX YEAR 2025 on the deduction screen
picks the 2025 year pack; the tax tables show its FEDERAL block, the
estimate takes the child tax credit off and adds Social Security-FICA, and
"y" carries all three back. Then the same case through `halvero estimate`,
`halvero packs`, and a bad pack of the user's that is skipped."""

import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
PACKS = harness.data("tax")


class TaxLawScreenTest(unittest.TestCase):
    def test_pack_year_from_deductions_to_financials(self):
        with harness.TmuxSession(BINARY) as s:
            s.to_main_menu()
            s.press("f")
            s.wait_for("Salary & Other Income")
            s.press("Right", "Right")  # HERS Annual
            s.type("90000")
            s.press("Enter")
            s.wait_for("90,000.00")
            s.press("Down", "Down", "Down", "F5")
            s.wait_for("TAX YEAR")
            s.type("2025")
            s.press("Down", "Right")  # HERS filing status
            s.type("4")
            s.press("Down")
            s.type("2")
            s.press("F5")

            rows = s.wait_for("FEDERAL 2025 law")
            harness.check_rows(self, rows, {
                "FEDERAL 2025 law": (
                    "Tier 1  Tier 2  Tier 3  Tier 4  Tier 5  Tier 6",),
                " 4 Head Household": (
                    " 17,000  64,850 103,350 197,300 250,500 626,350 "
                    "23,625.00",),
                "Rate(%) per tier": (
                    "10.00   12.00   22.00   24.00   32.00   35.00"
                    "     37.00",)})
            # STATE and LOCAL keep the case's tables.
            self.assertIn("'STATE'", s.text())

            s.press("F7")
            rows = s.wait_for("ESTIMATED TAXES")
            # 7,777.50 on the brackets less 4,400.00 for two children.
            harness.check_rows(self, rows, {
                "Federal Income Taxes": ("3,377.40", "281.45"),
                "Social Security-FICA": ("6,885.00", "573.75")})
            s.wait_for("back to DATA screen? (Yes/No)")
            s.type("y")

            rows = s.wait_for("-3,377.40")
            harness.check_rows(self, rows, {
                "Federal Income Tax ": ("-3,377.40", "-281.45"),
                "State/Local Income Tax": ("-3,231.96", "-269.33"),
                "Social Security-FICA": ("-6,885.00", "-573.75")})
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

    def test_a_bad_pack_is_named_on_the_main_menu(self):
        user = tempfile.mkdtemp(prefix="halvero-packs-")
        try:
            with open(os.path.join(user, "2027.json"), "w") as f:
                f.write('{"year": 2027}')
            with harness.TmuxSession(BINARY,
                                     env={"HALVERO_TAX_DIR": user}) as s:
                rows = s.to_main_menu()
                self.assertIn("tax pack 2027.json skipped: status must be",
                              rows[23])
                s.press("F9")
                self.assertEqual(s.wait_exit(), 0)
        finally:
            shutil.rmtree(user)


class TaxLawCommandTest(harness.CommandTest):
    def test_estimate_as_json_under_a_pack_and_under_the_tables(self):
        r = self.run_cli("estimate", "CASE.ATT", "--format", "json")
        self.assertEqual(r.returncode, 0, r.stderr)
        tables = json.loads(r.stdout)
        self.assertEqual(tables["tax_year"], 1991)
        self.assertEqual(tables["federal_law"], "tables")
        self.assertIsNone(tables["his"]["fica_annual"])

        r = self.run_cli("estimate", "CASE.ATT", "--year", "2025",
                         "--format", "json")
        self.assertEqual(r.returncode, 0, r.stderr)
        law = json.loads(r.stdout)
        self.assertEqual((law["tax_year"], law["federal_law"]), (2025, "2025"))
        for party in ("his", "hers"):
            p = law[party]
            self.assertEqual(
                round(p["bracket_tax"] - p["child_care_credit"]
                      - p["credits"] - p["refund"] - p["eitc"]
                      + p["net_investment_income_tax"], 2),
                p["federal_tax"])
            self.assertEqual(round(p["agi"] - p["deduction"], 2)
                             if p["agi"] > p["deduction"] else 0,
                             p["taxable"])
            self.assertEqual(round(12 * p["fica_monthly"], 2),
                             p["fica_annual"])
            # State and local do not change with the federal law.
            self.assertEqual(p["state_local_annual"],
                             tables[party]["state_local_annual"])

    def test_packs_are_listed_and_a_bad_one_named_on_stderr(self):
        user = os.path.join(self.dir, "packs")
        os.mkdir(user)
        with open(os.path.join(PACKS, "2025.json")) as f:
            pack = json.load(f)
        pack["year"] = 2030
        with open(os.path.join(user, "2030.json"), "w") as f:
            json.dump(pack, f)
        pack["II_rt2"]["value"] = 0.05
        pack["year"] = 2031
        with open(os.path.join(user, "2031.json"), "w") as f:
            json.dump(pack, f)
        r = self.run_cli("packs", env={"HALVERO_TAX_DIR": user})
        self.assertEqual(r.returncode, 0, r.stderr)
        out = r.stdout.decode()
        years = [line.split()[0] for line in out.splitlines()
                 if line[:1].isdigit()]
        self.assertEqual(years, ["2024", "2025", "2026", "2030"])
        self.assertIn(os.path.join(user, "2030.json"), out)
        states = [" ".join(line.split()[:2]) for line in out.splitlines()
                  if line[:2].isupper()]
        self.assertEqual(states, ["%s %d" % (s, y)
                                  for s in ("CA", "IL", "MA", "NY", "PA")
                                  for y in (2024, 2025, 2026)])
        self.assertEqual(
            r.stderr.decode(),
            "halvero: tax pack %s skipped: II_rt2 is not above II_rt1\n"
            % os.path.join(user, "2031.json"))

    def test_a_bad_state_pack_is_named_and_the_others_listed(self):
        user = os.path.join(self.dir, "packs")
        os.makedirs(os.path.join(user, "state"))
        with open(os.path.join(PACKS, "state", "NY-2025.json")) as f:
            pack = json.load(f)
        pack["brackets"]["single"][1][1] = 4.5
        bad = os.path.join(user, "state", "NY-2025.json")
        with open(bad, "w") as f:
            json.dump(pack, f)
        r = self.run_cli("packs", env={"HALVERO_TAX_DIR": user})
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(
            r.stderr.decode(),
            "halvero: state pack %s skipped: brackets (single) bracket 2 rate "
            "is above 1 (a rate is a share: 0.05 is 5 %%)\n" % bad)
        # The shipped NY 2025 is listed: the user's bad one decides nothing.
        self.assertIn(os.path.join(PACKS, "state", "NY-2025.json"),
                      r.stdout.decode())


if __name__ == "__main__":
    harness.main(globals())
