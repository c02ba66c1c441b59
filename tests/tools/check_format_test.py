#!/usr/bin/env python3
"""The layout check of ./test names every C++ source clang-format would change, and only those."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = TOP / "tools" / "check_format.py"

TIDY = "int Twice(int n) { return 2 * n; }\n"
UNTIDY = "int  Twice( int n ){return 2*n;}\n"


def run(folder):
    # git stops at the scratch folder's parent: a temporary folder inside some repository stays outside it.
    env = dict(os.environ, GIT_CEILING_DIRECTORIES=str(pathlib.Path(folder).parent))
    done = subprocess.run([sys.executable, str(SCRIPT), str(folder)], capture_output=True, text=True, env=env)
    return done.returncode, done.stdout


@unittest.skipUnless(shutil.which("git"), "git is missing")
class CheckFormat(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.top = pathlib.Path(self.scratch.name)
        subprocess.run(["git", "init", "-q", str(self.top)], check=True)
        shutil.copy(TOP / ".clang-format", self.top / ".clang-format")
        (self.top / ".gitignore").write_text("/build/\n")

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, name, text, tracked=True):
        path = self.top / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        if tracked:
            subprocess.run(["git", "add", name], cwd=self.top, check=True)

    def test_names_the_sources_to_format_tracked_or_new_but_not_the_corpora_nor_ignored_files(self):
        self.write("common/Tidy.cpp", TIDY)
        self.write("common/Tidy.h", TIDY)
        self.write("common/Untidy.cpp", UNTIDY)
        self.write("sheet/Untidy.h", UNTIDY)
        self.write("tests/sheet/new_test.cpp", UNTIDY, tracked=False)
        self.write("fuzzing/corpus/numbers/seed.cpp", UNTIDY)
        self.write("build/moc_Untidy.cpp", UNTIDY, tracked=False)
        self.write("tools/notes.txt", UNTIDY)
        self.assertEqual(run(self.top), (1, "Fichiers à remettre en forme (clang-format -i) : "
                                            "common/Untidy.cpp sheet/Untidy.h tests/sheet/new_test.cpp\n"))

    def test_a_tidy_tree_passes_and_says_how_many_files_were_read(self):
        self.write("common/Tidy.cpp", TIDY)
        self.write("tests/common/tidy.cpp", TIDY, tracked=False)
        self.write("fuzzing/corpus/numbers/seed.cpp", UNTIDY)
        self.assertEqual(run(self.top), (0, "Mise en forme vérifiée : 2 fichiers\n"))

    def test_a_tracked_file_removed_from_the_tree_is_not_read(self):
        self.write("common/Tidy.cpp", TIDY)
        self.write("common/Gone.cpp", UNTIDY)
        (self.top / "common" / "Gone.cpp").unlink()
        self.assertEqual(run(self.top), (0, "Mise en forme vérifiée : 1 fichier\n"))

    def test_a_folder_outside_git_is_refused(self):
        with tempfile.TemporaryDirectory() as bare:
            code, said = run(bare)
        self.assertEqual(code, 2)
        self.assertIn("n'est pas un dépôt git", said)


if __name__ == "__main__":
    unittest.main()
