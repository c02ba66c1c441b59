#!/usr/bin/env python3
"""The count of tests that did not run, read from the reports of GoogleTest programs and ctest."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "skipped_tests.py"

GTEST = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="4" failures="0" disabled="1" errors="0" name="AllTests">
  <testsuite name="Registry" tests="4" failures="0" disabled="1" skipped="1" errors="0">
    <testcase name="Ran" status="run" result="completed" classname="Registry"/>
    <testcase name="NeedsGio" status="run" result="skipped" classname="Registry">
      <skipped message="/src/tests/install/registry.cpp:359&#x0A;gio is missing"><![CDATA[/src/tests/install/registry.cpp:359
gio is missing]]></skipped>
    </testcase>
    <testcase name="DISABLED_Later" status="notrun" result="suppressed" classname="Registry"/>
    <testcase name="Failed" status="run" result="completed" classname="Registry">
      <failure message="x" type=""/>
    </testcase>
  </testsuite>
</testsuites>
"""

ALL_RAN = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="1" name="AllTests">
  <testsuite name="Backup" tests="1"><testcase name="Kept" status="run" result="completed" classname="Backup"/></testsuite>
</testsuites>
"""

CTEST = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="x" tests="3" failures="0" disabled="1" skipped="1">
  <testcase name="test_install" classname="test_install" status="run"/>
  <testcase name="layers" classname="layers" status="notrun"><skipped message="Unable to find executable"/></testcase>
  <testcase name="off" classname="off" status="disabled"><system-out>Disabled</system-out></testcase>
</testsuite>
"""


def run(folder, *extra):
    done = subprocess.run([sys.executable, str(SCRIPT), str(folder), *extra], capture_output=True, text=True)
    return done.returncode, done.stdout


class SkippedTests(unittest.TestCase):
    def test_nothing_left_out_says_zero(self):
        with tempfile.TemporaryDirectory() as folder:
            (pathlib.Path(folder) / "test_common.xml").write_text(ALL_RAN)
            self.assertEqual(run(folder), (0, "Tests ignorés : 0\nTests: 1 passed, 0 failed, 0 skipped\n"))

    def test_every_test_that_did_not_run_is_named_with_its_reason(self):
        with tempfile.TemporaryDirectory() as folder:
            # A parameter in Windows-1252 bytes, as the cards' tests have.
            (pathlib.Path(folder) / "test_install.xml").write_bytes(
                GTEST.replace('name="Ran"', 'name="Ran" value_param="sp\xe9cial"').encode("cp1252"))
            (pathlib.Path(folder) / "ctest.xml").write_text(CTEST)
            self.assertEqual(run(folder, "/src"), (0, "Tests ignorés : 4\n"
                                                      "  ctest : layers : Unable to find executable\n"
                                                      "  ctest : off : désactivé\n"
                                                      "  test_install : Registry.NeedsGio : "
                                                      "tests/install/registry.cpp:359 gio is missing\n"
                                                      "  test_install : Registry.DISABLED_Later : désactivé\n"
                                                      "Tests: 1 passed, 1 failed, 4 skipped\n"))

    def test_a_report_cut_short_is_counted_not_hidden(self):
        with tempfile.TemporaryDirectory() as folder:
            (pathlib.Path(folder) / "test_sheet.xml").write_text(GTEST[:200])
            code, out = run(folder)
            self.assertEqual(code, 0)
            self.assertTrue(out.startswith("Tests ignorés : 1\n  test_sheet : (rapport illisible) : "), out)


if __name__ == "__main__":
    unittest.main()
