#!/usr/bin/env python3
"""Checks what `cmake --install` of a build puts under a prefix, as a packaged Quelor would have it.

    check_install.py --build BUILD --work WORK [--strict-start]

Installs BUILD into WORK/prefix, then checks: the exact list of installed files (data identical to
data/), the desktop entry, the AppStream description and the file type with their validators, the
names they give one another, the icons (PNG sizes, SVG grid), the manual pages against each
program's --help, the copyright and changelog as the distribution has them, the hardening of the
programs, the Debian package that cpack makes of the same files (and lintian's verdict on it, when
lintian is installed), and two starts of the
installed Quelor on a private X server, from a folder of its own, in a desktop session that names
the prefix among its data folders and in the bare environment of a fresh machine: its window must
come up with the WM_CLASS that the desktop entry names.

A start-up report box (a data file not found) is only noted unless --strict-start is given.
Leaves WORK in place when something fails. Exit status 1 then, with every failure listed.
"""
import argparse
import gzip
import io
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tarfile
import time
import xml.etree.ElementTree as ET
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
APP_ID = "fr.quelor.Quelor"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# Install.Dat is the portable layout's script, not installed.
NOT_INSTALLED_DATA = {"Install.Dat"}
MAN_SECTION = "6"
# A game's programs, as the distribution places them.
PROGRAM_DIR = "games"
# The machine-readable copyright names the licence's text that every Debian system has.
COMMON_LICENCE = "/usr/share/common-licenses/GPL-3"
SVG = "{http://www.w3.org/2000/svg}"
MIME = "{http://www.freedesktop.org/standards/shared-mime-info}"
MIME_ELEMENTS = {"mime-info", "mime-type", "comment", "acronym", "expanded-acronym", "icon", "generic-icon",
                 "glob", "magic", "match", "treemagic", "treematch", "root-XML", "alias", "sub-class-of"}
WINDOW_WAIT_SECONDS = 120

failures = []


def fail(message):
    failures.append(message)
    print("ÉCHEC : " + message, flush=True)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def read_desktop_entry(path):
    entry, group = {}, None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("[") and line.endswith("]"):
            group = line[1:-1]
        elif "=" in line and group == "Desktop Entry" and not line.startswith("#"):
            key, value = line.split("=", 1)
            entry[key.strip()] = value.strip()
    return entry


def png_size(path):
    data = path.read_bytes()[:26]
    if len(data) < 26 or data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    width, height = struct.unpack(">II", data[16:24])
    return width, height, data[25]  # colour type 6: RGBA


def files_under(root):
    return {str(p.relative_to(root)) for p in root.rglob("*") if p.is_file() or p.is_symlink()}


def check_installed_files(prefix, present, programs, desktop_name, app_icon, sheet_icon):
    share = "share"
    data = sorted(p.name for p in (SOURCE / "data").iterdir() if p.is_file() and p.name not in NOT_INSTALLED_DATA)
    expected = {f"{PROGRAM_DIR}/{p}" for p in programs}
    expected |= {f"{share}/quelor/{name}" for name in data}
    expected |= {
        f"{share}/applications/{desktop_name}",
        f"{share}/mime/packages/{APP_ID}.xml",
        f"{share}/metainfo/{APP_ID}.metainfo.xml",
        f"{share}/doc/quelor/copyright",
        f"{share}/doc/quelor/changelog.gz",
        f"{share}/icons/hicolor/scalable/apps/{app_icon}.svg",
        f"{share}/icons/hicolor/scalable/mimetypes/{sheet_icon}.svg",
    }
    for size in ICON_SIZES:
        expected.add(f"{share}/icons/hicolor/{size}x{size}/apps/{app_icon}.png")
        expected.add(f"{share}/icons/hicolor/{size}x{size}/mimetypes/{sheet_icon}.png")
    expected |= {f"{share}/man/man{MAN_SECTION}/{p}.{MAN_SECTION}.gz" for p in programs}

    for missing in sorted(expected - present):
        fail(f"non installé : {missing}")
    for extra in sorted(present - expected):
        fail(f"installé sans être attendu : {extra}")

    for name in data:
        installed = prefix / share / "quelor" / name
        if installed.is_file() and installed.read_bytes() != (SOURCE / "data" / name).read_bytes():
            fail(f"{installed} diffère de data/{name}")
    for program in programs:
        path = prefix / PROGRAM_DIR / program
        if path.is_file() and not os.access(path, os.X_OK):
            fail(f"{path} n'est pas exécutable")

    for size in ICON_SIZES:
        for kind, name in (("apps", app_icon), ("mimetypes", sheet_icon)):
            path = prefix / share / "icons/hicolor" / f"{size}x{size}" / kind / f"{name}.png"
            if not path.is_file():
                continue
            header = png_size(path)
            if header is None:
                fail(f"{path} n'est pas un PNG")
            elif header[:2] != (size, size) or header[2] != 6:
                fail(f"{path} : {header[0]}x{header[1]} de type {header[2]}, attendu {size}x{size} RGBA")
    for kind, name in (("apps", app_icon), ("mimetypes", sheet_icon)):
        path = prefix / share / "icons/hicolor/scalable" / kind / f"{name}.svg"
        if not path.is_file():
            continue
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as error:
            fail(f"{path} : XML illisible ({error})")
            continue
        if root.tag != SVG + "svg" or root.get("viewBox") != "0 0 32 32":
            fail(f"{path} : pas un SVG sur la grille 0 0 32 32 des dessins")


def check_desktop_entry(path, prefix, entry, sheet_type):
    result = run(["desktop-file-validate", str(path)])
    problems = [line for line in (result.stdout + result.stderr).splitlines() if "error:" in line or "warning:" in line]
    if result.returncode != 0 or problems:
        fail(f"desktop-file-validate {path} :\n{result.stdout}{result.stderr}")
    for key in ("Name", "GenericName", "Comment", "Icon", "Exec", "StartupWMClass", "Categories", "MimeType"):
        if not entry.get(key):
            fail(f"{path.name} : pas de clé {key}")
    program = entry.get("Exec", "").split(" ")[0]
    if not (prefix / PROGRAM_DIR / program).is_file():
        fail(f"{path.name} : Exec lance {program!r}, absent de {PROGRAM_DIR}/")
    if [t for t in entry.get("MimeType", "").split(";") if t] != [sheet_type]:
        fail(f"{path.name} : MimeType={entry.get('MimeType')} au lieu de {sheet_type};")
    if "Game" not in entry.get("Categories", "").split(";"):
        fail(f"{path.name} : pas dans la catégorie Game")


def check_metainfo(path, prefix, desktop_name, sheet_type, program_version):
    result = run(["appstreamcli", "validate", "--no-net", "--no-color", str(path)])
    if result.returncode != 0:
        fail(f"appstreamcli validate {path} :\n{result.stdout}{result.stderr}")
    root = ET.parse(path).getroot()
    if root.findtext("id") != APP_ID:
        fail(f"{path.name} : id {root.findtext('id')} au lieu de {APP_ID}")
    launchables = [l.text for l in root.findall("launchable") if l.get("type") == "desktop-id"]
    if launchables != [desktop_name]:
        fail(f"{path.name} : lance {launchables} au lieu de {desktop_name}")
    media = [m.text for m in root.findall("provides/mediatype")]
    if media != [sheet_type]:
        fail(f"{path.name} : fournit {media} au lieu de {sheet_type}")
    for binary in root.findall("provides/binary"):
        if not (prefix / PROGRAM_DIR / binary.text).is_file():
            fail(f"{path.name} : programme {binary.text} absent de {PROGRAM_DIR}/")
    releases = [r.get("version") for r in root.findall("releases/release")]
    if not releases:
        fail(f"{path.name} : aucune version publiée")
    elif program_version and not (program_version == releases[0] or program_version.startswith(releases[0] + ".")):
        fail(f"{path.name} : dernière version {releases[0]}, le programme dit {program_version}")


def check_mime(prefix, package, sheet_type, sheet_icon):
    mime = prefix / "share/mime"
    # In the data folders searched, as for the installed program; else the tool says so.
    environment = dict(os.environ, XDG_DATA_DIRS=f"{prefix / 'share'}:/usr/local/share:/usr/share")
    result = run(["update-mime-database", str(mime)], env=environment)
    # Whatever the tool says on its error output is a fault of the file here.
    complaints = [l for l in result.stderr.splitlines() if l.strip()]
    if result.returncode != 0 or complaints:
        fail(f"update-mime-database {mime} :\n{result.stdout}{result.stderr}")
    globs = (mime / "globs2").read_text(encoding="utf-8") if (mime / "globs2").is_file() else ""
    if not re.search(rf"^\d+:{re.escape(sheet_type)}:\*\.mst$", globs, re.M):
        fail(f"{mime}/globs2 n'associe pas *.mst à {sheet_type}")
    if not (mime / (sheet_type + ".xml")).is_file():
        fail(f"update-mime-database n'a pas produit {sheet_type}.xml")
    # update-mime-database keeps an element it does not know without a word: a misspelt one is
    # simply lost to the desktop.
    for child in package.iter():
        name = child.tag.replace(MIME, "")
        if child.tag.startswith(MIME) and name not in MIME_ELEMENTS:
            fail(f"{APP_ID}.xml : élément <{name}> inconnu des types de fichiers")
    icons = [i.get("name") for i in package.findall(f"{MIME}mime-type/{MIME}icon")]
    if icons != [sheet_icon]:
        fail(f"{APP_ID}.xml : icône {icons} au lieu de {sheet_icon}")


def rendered_man(path):
    raw = path.read_bytes()
    if path.suffix == ".gz":
        raw = gzip.decompress(raw)
    lint = subprocess.run(["groff", "-k", "-man", "-ww", "-z"], input=raw, capture_output=True,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))
    if lint.returncode != 0 or lint.stderr.strip():
        fail(f"groff signale {path} :\n{lint.stderr.decode(errors='replace')}")
    text = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-P-cbou"], input=raw, capture_output=True,
                          env=dict(os.environ, LC_ALL="C.UTF-8")).stdout.decode(errors="replace")
    # The typeset minus and hyphen read as the ASCII hyphen typed on a command line.
    return text.replace("\u2212", "-").replace("\u2010", "-")


def check_programs(prefix, programs):
    """Each installed program answers --help and --version; its manual page names every switch."""
    version = None
    for program in programs:
        path = prefix / PROGRAM_DIR / program
        if not path.is_file():
            continue
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        answers = {}
        for switch in ("--help", "--version"):
            result = run([str(path), switch], env=environment, timeout=60)
            if result.returncode != 0 or not result.stdout.strip():
                fail(f"{path} {switch} : code {result.returncode}, « {result.stdout.strip()} » {result.stderr}")
            answers[switch] = result.stdout
        numbers = re.findall(r"\d+(?:\.\d+)+", answers["--version"])
        if program == "Quelor" and numbers:
            version = numbers[-1]
        page = prefix / "share/man" / f"man{MAN_SECTION}" / f"{program}.{MAN_SECTION}.gz"
        if not page.is_file():
            continue
        text = rendered_man(page)
        if not re.search(rf"^\s*{re.escape(program)} - ", text, re.M):
            fail(f"{page} : la section NOM ne commence pas par « {program} - »")
        for switch in sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", answers["--help"]))):
            if not re.search(rf"(?<![\w-]){re.escape(switch)}(?![\w-])", text):
                fail(f"{page} ne décrit pas {switch}, que « {program} --help » annonce")
    return version


def check_package(build, work, installed):
    """cpack -G DEB packages what cmake --install puts under the prefix, with its dependencies."""
    out = work / "package"
    result = run(["cpack", "--config", str(build / "CPackConfig.cmake"), "-G", "DEB", "-B", str(out)])
    debs = sorted(out.glob("*.deb"))
    if result.returncode != 0 or len(debs) != 1:
        fail(f"cpack -G DEB :\n{result.stdout}{result.stderr}")
        return
    deb = debs[0]
    fields = {}
    for name in ("Package", "Section", "Depends", "Maintainer", "Description"):
        fields[name] = run(["dpkg-deb", "-f", str(deb), name]).stdout.strip()
    if fields["Package"] != "quelor" or fields["Section"] != "games":
        fail(f"{deb.name} : paquet {fields['Package']!r}, section {fields['Section']!r}")
    depends = [d.split(" ")[0] for d in fields["Depends"].split(", ")]
    # What dpkg-shlibdeps finds, and the platform plugins that nothing links.
    for needed in ("libqt6widgets6", "libqt6printsupport6", "qt6-qpa-plugins"):
        if needed not in depends:
            fail(f"{deb.name} ne dépend pas de {needed} : Depends: {fields['Depends']}")
    if not fields["Maintainer"] or not fields["Description"]:
        fail(f"{deb.name} : pas de responsable ou pas de description")
    archive = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(deb)], capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(archive)) as tar:
        packaged = {m.name.removeprefix("./usr/") for m in tar.getmembers() if not m.isdir()}
    for missing in sorted(installed - packaged):
        fail(f"{deb.name} n'a pas {missing}, que cmake --install installe")
    for extra in sorted(packaged - installed):
        fail(f"{deb.name} a {extra}, que cmake --install n'installe pas")
    check_lintian(deb)


def check_lintian(deb):
    """lintian, the distribution's checker of packages: no error. Its warnings are shown."""
    if not shutil.which("lintian"):
        print("note : lintian n'est pas installé, le paquet n'est pas passé par lui", flush=True)
        return
    result = run(["lintian", "--tag-display-limit", "0", str(deb)])
    said = [line for line in (result.stdout + result.stderr).splitlines()
            if line.strip() and "root privileges" not in line]
    errors = [line for line in said if line.startswith("E:")]
    for line in said:
        if not line.startswith("E:"):
            print("lintian : " + line, flush=True)
    if errors:
        fail(f"lintian {deb.name} :\n" + "\n".join(errors))
    elif result.returncode not in (0, 1):
        fail(f"lintian {deb.name} : code {result.returncode}\n{result.stdout}{result.stderr}")


def check_documents(prefix):
    """The copyright in the distribution's machine-readable form, naming the common licence rather than
    carrying its text; a changelog the distribution's tools read."""
    copyright = prefix / "share/doc/quelor/copyright"
    if copyright.is_file():
        text = copyright.read_text(encoding="utf-8")
        if not text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"):
            fail(f"{copyright} n'est pas au format lisible par machine (DEP-5)")
        if COMMON_LICENCE not in text or "License: GPL-3+" not in text:
            fail(f"{copyright} ne renvoie pas à {COMMON_LICENCE}")
        if len(text) > 4000:
            fail(f"{copyright} reprend le texte de la licence ({len(text)} caractères)")
    changelog = prefix / "share/doc/quelor/changelog.gz"
    if changelog.is_file():
        first = gzip.decompress(changelog.read_bytes()).decode("utf-8").splitlines()[0]
        if not re.match(r"^quelor \([0-9][^)]*\) [a-z-]+; urgency=\w+$", first):
            fail(f"{changelog} : première ligne « {first} »")


def check_hardening(prefix, programs):
    """The programs carry the distribution's hardening: position-independent, read-only relocations
    bound at start, the stack protector."""
    for program in programs:
        path = prefix / PROGRAM_DIR / program
        if not path.is_file():
            continue
        header = run(["readelf", "-W", "-h", "-l", "-d", str(path)]).stdout
        if not re.search(r"Type:\s+DYN", header):
            fail(f"{path} n'est pas un exécutable indépendant de la position (PIE)")
        if "GNU_RELRO" not in header:
            fail(f"{path} n'a pas de relocations en lecture seule (RELRO)")
        if not re.search(r"\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b", header):
            fail(f"{path} ne lie pas ses symboles au démarrage (BIND_NOW)")
        symbols = run(["readelf", "-W", "--dyn-syms", str(path)]).stdout
        if "__stack_chk_fail" not in symbols:
            fail(f"{path} n'a pas la protection de la pile")


class XServer:
    """A private X server on a display of its own choosing."""

    def __init__(self, log):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
            pass_fds=[write_end], stdout=log, stderr=log)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 60
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 1)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip() if number.strip() else None

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def windows_of(display, pid):
    """The viewable top-level windows of process pid: (id, title, WM_CLASS, window types)."""
    environment = dict(os.environ, DISPLAY=display)
    tree = run(["xwininfo", "-root", "-children"], env=environment)
    found = []
    for window in re.findall(r"^\s*(0x[0-9a-f]+) ", tree.stdout, re.M):
        info = run(["xwininfo", "-id", window], env=environment).stdout
        if "IsViewable" not in info:
            continue
        props = run(["xprop", "-id", window, "_NET_WM_PID", "WM_CLASS", "_NET_WM_WINDOW_TYPE", "_NET_WM_NAME"],
                    env=environment).stdout
        owner = re.search(r"_NET_WM_PID\(CARDINAL\) = (\d+)", props)
        if not owner or int(owner.group(1)) != pid:
            continue
        wm_class = re.search(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', props)
        title = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', props)
        types = re.search(r"_NET_WM_WINDOW_TYPE\(ATOM\) = (.*)", props)
        found.append((window, title.group(1) if title else "", wm_class.groups() if wm_class else None,
                      types.group(1).split(", ") if types else []))
    return found


def start_environments(prefix, home):
    """The environments the installed Quelor is started in: a desktop session that names the prefix
    among its data folders, and a fresh machine that names none (no XDG_* but the runtime folder),
    where the data must be found from the program's own folder."""
    base = {k: v for k, v in os.environ.items()
            if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY") and not k.startswith("XDG_")}
    base.update(HOME=str(home), XDG_RUNTIME_DIR=str(home / "runtime"))
    session = dict(base, XDG_CONFIG_HOME=str(home / "config"), XDG_DATA_HOME=str(home / "data"),
                   XDG_CACHE_HOME=str(home / "cache"),
                   XDG_DATA_DIRS=f"{prefix / 'share'}:/usr/local/share:/usr/share")
    return [("session de bureau", session), ("machine neuve", base)]


def start_once(prefix, work, display, label, environment, startup_wm_class, strict, log):
    """One start of the installed Quelor, from a folder away from the build tree and its data."""
    environment = dict(environment, DISPLAY=display)
    quelor = subprocess.Popen([str(prefix / PROGRAM_DIR / "Quelor")], cwd=work / "home", env=environment, stdout=log,
                              stderr=log)
    try:
        main, boxes = None, []
        deadline = time.monotonic() + WINDOW_WAIT_SECONDS
        while time.monotonic() < deadline and quelor.poll() is None:
            shown = windows_of(display, quelor.pid)
            main = next((w for w in shown if w[3][:1] == ["_NET_WM_WINDOW_TYPE_NORMAL"]), None)
            boxes = [w for w in shown if w is not main]
            if main or boxes:
                break
            time.sleep(0.2)
        if quelor.poll() is not None:
            fail(f"{label} : le Quelor installé s'est arrêté au démarrage (code {quelor.returncode}, voir {log.name})")
            return
        if not main and not boxes:
            fail(f"{label} : le Quelor installé n'a montré aucune fenêtre en {WINDOW_WAIT_SECONDS} s (voir {log.name})")
            return
        for window, title, wm_class, _ in ([main] if main else []) + boxes:
            if not wm_class or wm_class[1] != startup_wm_class:
                fail(f"{label} : la fenêtre « {title} » a WM_CLASS {wm_class}, l'entrée de bureau dit "
                     f"StartupWMClass={startup_wm_class}")
        for _, title, _, _ in boxes:
            message = f"{label} : le Quelor installé démarre sur une boîte « {title} » (un fichier de données introuvable ?)"
            if strict:
                fail(message)
            else:
                print("note : " + message, flush=True)
        if main:
            print(f"démarrage ({label}) : fenêtre « {main[1]} », WM_CLASS {main[2]}", flush=True)
    finally:
        if quelor.poll() is None:
            quelor.send_signal(signal.SIGTERM)
            try:
                quelor.wait(10)
            except subprocess.TimeoutExpired:
                quelor.kill()
                quelor.wait()


def check_start(prefix, work, startup_wm_class, strict):
    """Starts the installed Quelor as a user's menu would, in each environment of start_environments."""
    for tool in ("Xvfb", "xwininfo", "xprop"):
        if not shutil.which(tool):
            fail(f"{tool} introuvable : le démarrage de Quelor n'est pas vérifié (tools/setup.sh l'installe)")
            return
    home = work / "home"
    for folder in ("config", "data", "cache", "runtime"):
        (home / folder).mkdir(parents=True, exist_ok=True)
    (home / "runtime").chmod(0o700)
    log_path = work / "start.log"
    with open(log_path, "w") as log:
        server = XServer(log)
        if not server.display:
            fail(f"Xvfb n'a pas démarré (voir {log_path})")
            server.stop()
            return
        try:
            for label, environment in start_environments(prefix, home):
                start_once(prefix, work, server.display, label, environment, startup_wm_class, strict, log)
        finally:
            server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--work", required=True, type=Path)
    parser.add_argument("--strict-start", action="store_true",
                        help="a start-up report box fails the check instead of being noted")
    args = parser.parse_args()
    work = args.work.resolve()
    prefix = work / "prefix"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)

    result = run(["cmake", "--install", str(args.build), "--prefix", str(prefix)])
    if result.returncode != 0:
        print(result.stdout + result.stderr)
        print(f"ÉCHEC : cmake --install {args.build}")
        return 1
    installed = files_under(prefix)  # before the checks add their own files (the MIME database)

    desktop_path = prefix / "share/applications" / f"{APP_ID}.desktop"
    package_path = prefix / "share/mime/packages" / f"{APP_ID}.xml"
    metainfo_path = prefix / "share/metainfo" / f"{APP_ID}.metainfo.xml"
    for path in (desktop_path, package_path, metainfo_path):
        if not path.is_file():
            print(f"ÉCHEC : non installé : {path}")
            return 1
    entry = read_desktop_entry(desktop_path)
    try:
        package = ET.parse(package_path).getroot()
        ET.parse(metainfo_path)
    except ET.ParseError as error:
        print(f"ÉCHEC : XML illisible : {error}")
        return 1
    types = [t.get("type") for t in package.findall(f"{MIME}mime-type")]
    if len(types) != 1:
        print(f"ÉCHEC : {package_path} décrit {types} au lieu d'un seul type de feuille")
        return 1
    sheet_type = types[0]
    sheet_icon = sheet_type.replace("/", "-")
    if entry.get("Icon") != APP_ID:
        fail(f"{desktop_path.name} : Icon={entry.get('Icon')} au lieu de {APP_ID}")
    # Install is the portable layout's: a package needs no installer.
    programs = ["Quelor"]

    check_installed_files(prefix, installed, programs, desktop_path.name, APP_ID, sheet_icon)
    check_desktop_entry(desktop_path, prefix, entry, sheet_type)
    check_mime(prefix, package, sheet_type, sheet_icon)
    version = check_programs(prefix, programs)
    check_metainfo(metainfo_path, prefix, desktop_path.name, sheet_type, version)
    check_documents(prefix)
    check_hardening(prefix, programs)
    check_package(args.build.resolve(), work, installed)
    check_start(prefix, work, entry.get("StartupWMClass", ""), args.strict_start)

    if failures:
        print(f"{len(failures)} échec(s) ; l'installation reste dans {prefix}")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("installation conforme")
    return 0


if __name__ == "__main__":
    sys.exit(main())
