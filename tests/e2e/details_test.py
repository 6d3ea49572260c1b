"""Case details end to end: `halvero details --set` writes CASE.ATX beside
the case (mode 0600) and reads back the same, `settle` starts the case at
its own target share, and the main menu's NAMES, STATES & CHILDREN line
opens the CASE DETAILS screen, whose entries are saved with the case."""

import concurrent.futures
import json
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

BINARY = None
MAIN_MENU = harness.MAIN_MENU


class DetailsTest(harness.CommandTest):
    def test_set_then_read_back(self):
        os.umask(0o022)
        r = self.run_cli("details", "CASE.ATT", "--set", "names.his=Zoë Ång",
                         "--set", "state=MD", "--set", "target_share=60",
                         "--set", "children.0.nights_with_his=100")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        mode = stat.S_IMODE(os.stat(self.path("CASE.ATX")).st_mode)
        self.assertEqual(mode, 0o600)
        r = self.run_cli("details", "CASE.ATT", "--format", "json")
        self.assertEqual(r.returncode, 0, r.stderr)
        details = json.loads(r.stdout)
        self.assertEqual(details["names"]["his"], "Zoë Ång")
        self.assertEqual(details["state"], "MD")
        self.assertEqual(details["children"],
                         [{"born": None, "nights_with_his": 100,
                           "claimed_by": None}])
        r = self.run_cli("settle", "CASE.ATT", "--format", "json")
        self.assertEqual(r.returncode, 0, r.stderr)
        proposal = json.loads(r.stdout)["proposals"][0]
        self.assertEqual(proposal["target"], 60)
        # 0.4 x 86,180 - 0.6 x 18,685, paid by HIS.
        self.assertEqual((proposal["payer"], proposal["payment"]),
                         ("HIS", 23261))

    def test_changes_made_at_once_are_all_kept(self):
        """Commands that change the same case at the same time each keep
        the others' changes: every one is read, made and written as one."""
        sets = ["names.his=Al", "names.hers=Bea", "born.his=1970",
                "born.hers=1972", "state=NY", "tax_state.hers=CA",
                "support.married=2000-01-01", "target_share=40",
                "support.child_care=100", "support.health_insurance=200"]
        with concurrent.futures.ThreadPoolExecutor(len(sets)) as pool:
            runs = list(pool.map(
                lambda kv: self.run_cli("details", "CASE.ATT", "--set", kv),
                sets))
        for kv, r in zip(sets, runs):
            self.assertEqual((r.returncode, r.stderr), (0, b""), kv)
        r = self.run_cli("details", "CASE.ATT")
        shown = r.stdout.decode()
        for kv in sets:
            key, value = kv.split("=")
            self.assertRegex(shown, r"(?m)^%s = %s" % (key, value), kv)

    def test_export_and_import_carry_the_details(self):
        # A name a spreadsheet would take for a formula, and one that is
        # not ASCII: both come back as they were, in both formats.
        r = self.run_cli("details", "CASE.ATT",
                         "--set", 'names.his==HYPERLINK("x")',
                         "--set", "names.hers=Zoë Ång", "--set", "state=NY",
                         "--set", "children.0.born=2016",
                         "--set", "children.0.nights_with_his=100",
                         "--set", "support.married=2010-06-12")
        self.assertEqual((r.returncode, r.stderr), (0, b""))
        for fmt in ("json", "csv"):
            r = self.run_cli("export", "CASE.ATT", "--format", fmt)
            self.assertEqual((r.returncode, r.stderr), (0, b""), fmt)
            first = r.stdout
            if fmt == "json":
                self.assertEqual(json.loads(first)["additions"]["names"],
                                 {"his": '=HYPERLINK("x")',
                                  "hers": "Zoë Ång"})
            else:
                self.assertIn(b'additions,names.his,"\'=HYPERLINK(""x"")"',
                              first)
            with open(self.path("OUT." + fmt), "wb") as f:
                f.write(first)
            r = self.run_cli("import", "OUT." + fmt, "-o", fmt.upper() + ".ATT")
            self.assertEqual((r.returncode, r.stderr), (0, b""), fmt)
            self.assertTrue(os.path.exists(self.path(fmt.upper() + ".ATX")))
            r = self.run_cli("export", fmt.upper() + ".ATT", "--format", fmt)
            self.assertEqual((r.returncode, r.stderr), (0, b""), fmt)
            self.assertEqual(r.stdout, first, fmt)
        # A case without details exports exactly as it did: no additions.
        os.remove(self.path("CASE.ATX"))
        r = self.run_cli("export", "CASE.ATT", "--format", "json")
        self.assertNotIn("additions", json.loads(r.stdout))
        # Details that break a check are refused on import, nothing written.
        with open(self.path("OUT.json")) as f:
            bad = json.load(f)
        bad["additions"]["children"][0]["nights_with_his"] = 400
        with open(self.path("BAD.json"), "w") as f:
            json.dump(bad, f)
        r = self.run_cli("import", "BAD.json", "-o", "BAD.ATT")
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"/additions: ", r.stderr)
        self.assertFalse(os.path.exists(self.path("BAD.ATT")))

    def test_refused_value_writes_nothing(self):
        r = self.run_cli("details", "CASE.ATT", "--set", "state=XX")
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"not a state code", r.stderr)
        self.assertFalse(os.path.exists(self.path("CASE.ATX")))

    def test_screen_entry_saved_with_the_case(self):
        with harness.TmuxSession(BINARY) as s:
            rows = s.to_main_menu()
            self.assertIn(" NAMES, STATES & CHILDREN (case details) ",
                          rows[18])
            s.press("n")
            s.wait_for("CASE DETAILS - NAMES, STATES & CHILDREN")
            s.type("Ann")
            s.press("Enter", "Esc")
            s.wait_for(MAIN_MENU)
            s.save_as("mine", "")
            s.wait_for("Saved")
            saved = os.path.join(s.directory, "MINE.ATX")
            self.assertTrue(os.path.isfile(saved), os.listdir(s.directory))
            with open(saved, encoding="utf-8") as f:
                self.assertEqual(json.load(f)["additions"]["names"]["his"],
                                 "Ann")
            s.press("F9")
            self.assertEqual(s.wait_exit(), 0)

if __name__ == "__main__":
    harness.main(globals())
