#!/usr/bin/env python3
"""Names the C++ sources that clang-format 14 would change (the style of .clang-format). Run by
./test before it builds.

The sources are the repository's *.cpp and *.h, tracked or new (not ignored), but for the fuzz
corpora. check_format.py [FOLDER]: the repository at FOLDER, this one when omitted.
Exit status 1 when a file would change, 2 when the check cannot run.
"""
import concurrent.futures
import os
import pathlib
import re
import shutil
import subprocess
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent
VERSION = 14


def clang_format():
    """The clang-format of the expected version, or None and what was found instead."""
    found = []
    for name in (f"clang-format-{VERSION}", "clang-format"):
        path = shutil.which(name)
        if not path:
            continue
        said = subprocess.run([path, "--version"], capture_output=True, text=True).stdout.strip()
        match = re.search(r"version (\d+)\.", said)
        if match and int(match.group(1)) == VERSION:
            return path, None
        found.append(said or path)
    return None, ", ".join(found)


def sources(top):
    listed = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard", "--", "*.cpp", "*.h",
         ":!:fuzzing/corpus/**"],
        cwd=top, capture_output=True, text=True)
    if listed.returncode != 0:
        return None
    names = sorted(set(name for name in listed.stdout.split("\0") if name))
    # A tracked file deleted from the working tree is listed by git but has nothing to format.
    return [name for name in names if (top / name).is_file()]


def changed(program, top, name):
    with open(top / name, "rb") as source:
        before = source.read()
    formatted = subprocess.run([program, "--style=file", str(top / name)], capture_output=True)
    if formatted.returncode != 0:
        raise RuntimeError(f"{name} : {formatted.stderr.decode(errors='replace').strip()}")
    return formatted.stdout != before


def main(argv):
    top = pathlib.Path(argv[1]).resolve() if len(argv) > 1 else TOP
    program, other = clang_format()
    if not program:
        where = f" (trouvé : {other})" if other else ""
        print(f"Mise en forme non vérifiée : clang-format {VERSION} introuvable{where} ; "
              "il vient du paquet Debian clang-format")
        return 2
    names = sources(top)
    if names is None:
        print(f"Mise en forme non vérifiée : {top} n'est pas un dépôt git")
        return 2
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            verdicts = list(pool.map(lambda name: changed(program, top, name), names))
    except RuntimeError as error:
        print(f"Mise en forme non vérifiée : clang-format a échoué sur {error}")
        return 2
    to_format = [name for name, verdict in zip(names, verdicts) if verdict]
    if to_format:
        print("Fichiers à remettre en forme (clang-format -i) : " + " ".join(to_format))
        return 1
    print(f"Mise en forme vérifiée : {len(names)} fichier{'s' if len(names) > 1 else ''}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
