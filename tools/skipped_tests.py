#!/usr/bin/env python3
"""Tells how many tests did not run, and why. Run by ./test after ctest.

ctest names only its own entries that did not run; a GoogleTest program that skips some of its
tests still passes. ./test has every GoogleTest program write its report into one folder
(GTEST_OUTPUT=xml:FOLDER/) and ctest its own (--output-junit FOLDER/ctest.xml); this reads them
all and prints "Tests ignorés : N", then one line per test left out: the program, the test and
the reason it gave, and last the whole run's "Tests: N passed, N failed, N skipped".

skipped_tests.py FOLDER [SOURCE_TOP]   (SOURCE_TOP is cut from the places named in the reasons)
"""
import pathlib
import sys
import xml.etree.ElementTree as ElementTree


def reason(case, default):
    skipped = case.find("skipped")
    text = skipped.get("message", "") if skipped is not None else ""
    return " ".join(line.strip() for line in text.splitlines() if line.strip()) or default


def left_out(folder):
    """(program, test, reason) for every test of the reports that did not run."""
    found = []
    for report in sorted(pathlib.Path(folder).glob("*.xml")):
        try:
            # The parameters of some tests are Windows-1252 bytes, written as they are.
            root = ElementTree.fromstring(report.read_bytes().decode("utf-8", errors="replace"))
        except ElementTree.ParseError as error:
            found.append((report.stem, "(rapport illisible)", str(error)))
            continue
        if root.tag == "testsuites":  # a GoogleTest program
            for case in root.iter("testcase"):
                name = case.get("classname", "") + "." + case.get("name", "")
                if case.get("result") == "skipped":
                    found.append((report.stem, name, reason(case, "ignoré")))
                elif case.get("status") == "notrun":
                    found.append((report.stem, name, "désactivé"))
        else:  # ctest's own entries
            for case in root.iter("testcase"):
                if case.get("status") in ("notrun", "disabled"):
                    found.append(("ctest", case.get("name", ""), reason(case, "désactivé")))
    return found


def counted(folder):
    """(passed, failed) over the GoogleTest reports."""
    passed = failed = 0
    for report in sorted(pathlib.Path(folder).glob("*.xml")):
        try:
            root = ElementTree.fromstring(report.read_bytes().decode("utf-8", errors="replace"))
        except ElementTree.ParseError:
            continue
        if root.tag != "testsuites":
            continue
        for case in root.iter("testcase"):
            if case.get("result") == "skipped" or case.get("status") == "notrun":
                continue
            if case.find("failure") is not None:
                failed += 1
            else:
                passed += 1
    return passed, failed


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    top = argv[2].rstrip("/") + "/" if len(argv) == 3 else None
    found = left_out(argv[1])
    print(f"Tests ignorés : {len(found)}")
    for program, test, why in found:
        if top:
            why = why.replace(top, "")
        print(f"  {program} : {test} : {why}")
    passed, failed = counted(argv[1])
    # The closing line of the whole run, in the form test runners share.
    print(f"Tests: {passed} passed, {failed} failed, {len(found)} skipped")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
