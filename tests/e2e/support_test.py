"""`halvero support`: a case's child support and maintenance by its state's
guideline, run as a user in a shell would run it."""

import json
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
KEYS = ["state", "as_of", "pack", "source", "income", "maintenance",
        "child_support", "worksheet"]
AWARD = ["guideline", "payer", "annual", "monthly", "notes"]


def half_up(x):
    """To the cent, half away from zero, as the guideline rounds."""
    from decimal import Decimal, ROUND_HALF_UP
    return float(Decimal(str(x)).quantize(Decimal("0.01"), ROUND_HALF_UP))


class SupportCommandTest(harness.CommandTest):
    def support_json(self, state, as_of="2026-06-01"):
        r = self.run_cli("support", "CASE.ATT", "--state", state, "--as-of",
                         as_of, "--format", "json")
        self.assertEqual((r.returncode, r.stderr), (0, b""), state)
        out = json.loads(r.stdout)
        for key in KEYS:
            self.assertIn(key, out)
        for award in ("maintenance", "child_support"):
            self.assertEqual(list(out[award])[:len(AWARD)], AWARD)
        self.assertEqual(out["state"], state.upper())
        self.assertEqual(out["as_of"], as_of)
        return out

    def test_json_for_each_state(self):
        # New York and Illinois: maintenance by their formulas on the incomes
        # the command reports; the higher earner pays.
        ny = self.support_json("ny")
        his, hers = ny["income"]["his"], ny["income"]["hers"]
        self.assertGreater(his, hers)
        m = max(0, min(half_up(0.30 * his) - half_up(0.20 * hers),
                       half_up(0.40 * (his + hers)) - hers))
        self.assertAlmostEqual(ny["maintenance"]["annual"], m, places=2)
        self.assertEqual(ny["maintenance"]["payer"], "HIS")
        self.assertAlmostEqual(ny["maintenance"]["monthly"],
                               half_up(m / 12), places=2)
        il = self.support_json("IL")
        his, hers = il["income"]["his"], il["income"]["hers"]
        m = max(0, min(half_up(his / 3) - half_up(0.25 * hers),
                       half_up(0.40 * (his + hers)) - hers))
        self.assertAlmostEqual(il["maintenance"]["annual"], m, places=2)
        self.assertFalse(il["child_support"]["guideline"])
        for state in ("CA", "MD"):
            out = self.support_json(state)
            self.assertFalse(out["maintenance"]["guideline"])
            self.assertIsNone(out["maintenance"]["payer"])

    def test_case_details_give_the_state_and_the_children(self):
        # The case's own state and children, from `details`: no --state,
        # and the nights decide who is the custodial parent and who pays.
        def payer(nights_with_his):
            r = self.run_cli(
                "details", "CASE.ATT", "--set", "state=MD",
                "--set", "children.0.born=2016",
                "--set", "children.0.nights_with_his=%d" % nights_with_his,
                "--set", "children.1.born=2019",
                "--set", "children.1.nights_with_his=%d" % nights_with_his)
            self.assertEqual(r.returncode, 0, r.stderr)
            r = self.run_cli("support", "CASE.ATT", "--as-of", "2026-06-01",
                             "--format", "json")
            self.assertEqual((r.returncode, r.stderr), (0, b""))
            out = json.loads(r.stdout)
            self.assertEqual(out["state"], "MD")
            self.assertTrue(out["child_support"]["guideline"])
            self.assertGreater(out["child_support"]["annual"], 0)
            # The settlement carries the same guideline beside its figures
            # (as of today, so only who pays is compared).
            r = self.run_cli("settle", "CASE.ATT", "--format", "json")
            self.assertEqual((r.returncode, r.stderr), (0, b""))
            beside = json.loads(r.stdout)["proposals"][0]["guideline"]
            self.assertEqual(beside["state"], "MD")
            self.assertEqual(beside["child_support"]["payer"],
                             out["child_support"]["payer"])
            r = self.run_cli("settle", "CASE.ATT", "--format", "csv")
            self.assertEqual((r.returncode, r.stderr), (0, b""))
            rows = dict(line.split(",", 1)
                        for line in r.stdout.decode().split("\r\n") if line)
            self.assertEqual(rows["guideline_state"], "MD")
            self.assertEqual(rows["guideline_child_support_payer"],
                             beside["child_support"]["payer"])
            self.assertEqual(float(rows["guideline_child_support_monthly"]),
                             beside["child_support"]["monthly"])
            # Maryland has no maintenance guideline: no figure to show.
            self.assertEqual(rows["guideline_maintenance_monthly"], "")
            r = self.run_cli("settle", "CASE.ATT")
            self.assertIn(b"CASE: MD guideline support, as of today", r.stdout)
            self.assertIn(("    child support: %s pays"
                           % out["child_support"]["payer"]).encode(), r.stdout)
            return out["child_support"]["payer"]
        self.assertEqual(payer(100), "HIS")
        self.assertEqual(payer(300), "HERS")
        # The worksheet names the parties the details name.
        r = self.run_cli("details", "CASE.ATT", "--set", "names.hers=Mary Doe")
        self.assertEqual(r.returncode, 0, r.stderr)
        r = self.run_cli("support", "CASE.ATT", "--as-of", "2026-06-01")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        self.assertEqual(r.stdout.decode().splitlines()[1], "HERS is Mary Doe")

    def test_text_and_pdf(self):
        r = self.run_cli("support", "CASE.ATT", "--state", "NY")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn(b"MAINTENANCE:", r.stdout)
        self.assertTrue(all(len(line) <= 80
                            for line in r.stdout.decode().splitlines()))
        r = self.run_cli("support", "CASE.ATT", "--state", "NY", "-o",
                         "CASE-support.pdf")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        with open(os.path.join(self.dir, "CASE-support.pdf"), "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")
        mode = os.stat(os.path.join(self.dir, "CASE-support.pdf")).st_mode
        self.assertEqual(stat.S_IMODE(mode), 0o600)

    def test_refusals_are_one_line(self):
        cases = [
            (("support", "CASE.ATT"), 1, b"names no state"),
            (("support", "CASE.ATT", "--state", "TX"), 1, b"no support"),
            (("support", "CASE.ATT", "--state", "NY", "--as-of",
              "2026-02-30"), 2, b"--as-of"),
            (("support", "CASE.ATT", "--state", "NY", "--as-of",
              "2020-01-01"), 1, b"2020-01-01"),
            (("support", "CASE.ATT", "--state", "NY", "-o", "x.csv"), 2,
             b"x.csv"),
            (("support", "CASE.ATT", "--state", "N\x1bY"), 2, b"--state"),
        ]
        for args, status, words in cases:
            r = self.run_cli(*args)
            self.assertEqual(r.returncode, status, args)
            self.assertEqual(r.stdout, b"", args)
            self.assertEqual(r.stderr.count(b"\n"), 1, r.stderr)
            self.assertIn(words, r.stderr)
            self.assertNotIn(b"\x1b", r.stderr)
        self.assertEqual(sorted(os.listdir(self.dir)), ["CASE.ATT"])


if __name__ == "__main__":
    harness.main(globals())
