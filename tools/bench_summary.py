#!/usr/bin/env python3
"""The summary of one ./benchmark run: each figure as a ratio of two times measured in that run.

Reads the JSON files that the benchmark programs wrote (--benchmark_out_format=json) and prints
one Markdown table row per figure: what is compared, the ratio, its aim and whether it is met.
Of a benchmark repeated, the fastest repetition counts: the others were slowed by the machine.
Exit status: 0 when every aim is met, 1 when one is not, 2 when a figure could not be computed.
"""
import json
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(paths):
    """The seconds of each benchmark's fastest repetition, by name (aggregates left out)."""
    seconds = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
                continue
            t = b["real_time"] * UNITS[b.get("time_unit", "ns")]
            name = b.get("run_name", b["name"])
            for key in ("octets_par_octet", "mega_octets"):
                if key in b:
                    COUNTERS.setdefault(name, {})[key] = b[key]
            seconds[name] = min(t, seconds.get(name, t))
    return seconds


def counter(name, key):
    """A figure a benchmark reports itself (its user counter), not a ratio of times."""
    figure = lambda seconds: COUNTERS[name][key]
    figure.unit = ""  # bytes per byte, megabytes: no "times"
    return figure


COUNTERS = {}


def time_ratio(top, bottom):
    return lambda seconds: seconds[top] / seconds[bottom]


# (what is compared, how the ratio is read, aim as text, test of the aim)
FIGURES = [
    ("Chargement de 100 000 monstres (lecture, index des noms) / lecture brute du fichier",
     time_ratio("BM_ReadLinesAndAssign", "BM_ReadBytesBaseline"), "≤ 5×", lambda r: r <= 5),
    ("Mémoire gardée par octet lu : base de 100 000 monstres (lignes et index des noms)",
     counter("BM_MemoryDatabase/iterations:3", "octets_par_octet"), "≤ 10", lambda r: r <= 10),
    ("Mémoire gardée par octet lu : 50 Mo de fins de ligne seules",
     counter("BM_MemoryBareLineFeeds/iterations:3", "octets_par_octet"), "≤ 10", lambda r: r <= 10),
    ("Mémoire gardée par octet lu : 1 000 000 de lignes d'un caractère (le plus permis)",
     counter("BM_MemoryShortLines/iterations:3", "octets_par_octet"), "sans seuil chiffré", None),
    ("Mémoire au plus fort par octet lu : une ligne de 60 Mo dans Magie.Dat (lecture, tirage, message)",
     counter("BM_MemoryGiantLine/iterations:3", "octets_par_octet"), "≤ 10", lambda r: r <= 10),
    ("Import CSV de la base de monstres (lecture, rapport, base obtenue), 50 Mo / 25 Mo",
     time_ratio("BM_ImportBestiaryCsv/50", "BM_ImportBestiaryCsv/25"), "≤ 2,5×", lambda r: r <= 2.5),
    ("Un choix changé dans le rapport d'import, tous les noms déjà dans la base, 200 000 / 100 000 noms",
     time_ratio("BM_ImportChoiceChange/200000", "BM_ImportChoiceChange/100000"), "≤ 3×", lambda r: r <= 3),
    ("Mémoire gardée par octet lu : import d'un CSV de 50 Mo (monstres lus et base obtenue)",
     counter("BM_MemoryBestiaryCsv/iterations:3", "octets_par_octet"), "≤ 10", lambda r: r <= 10),
    ("Démarrage de Quelor sur les données livrées / fenêtre Qt nue (processus entier)",
     time_ratio("BM_StartQuelor/min_time:0.500", "BM_StartBareWindow/min_time:0.500"), "≤ 1,3×", lambda r: r <= 1.3),
    ("Vitesse de `RollDice` « 4d8+1 » / tirage écrit à la main",
     time_ratio("BM_HandRoll_4d8p1", "BM_RollDice_4d8p1"), "≥ 0,5", lambda r: r >= 0.5),
    ("Vitesse de `RollDice` sur une expression nouvelle / tirage écrit à la main",
     time_ratio("BM_HandRoll_Fresh", "BM_RollDice_Fresh"), "≥ 0,5", lambda r: r >= 0.5),
    ("Mise en page des fiches, 10 000 / 1 000",
     time_ratio("BM_LayoutCards/10000", "BM_LayoutCards/1000"), "≤ 12×", lambda r: r <= 12),
    ("Un changement et sa mise en page, feuille de 100 000 / 1 000",
     time_ratio("BM_ChangeAndLayout/100000", "BM_ChangeAndLayout/1000"), "≤ 2×", lambda r: r <= 2),
    ("Suppression d'une fiche au milieu puis son annulation, mise en page comprise, 100 000 / 1 000",
     time_ratio("BM_EraseAndLayout/100000", "BM_EraseAndLayout/1000"), "sans seuil chiffré", None),
    ("Déplacement d'une fiche dans la fenêtre et son écran, feuille de 100 000 / 1 000",
     time_ratio("BM_WindowChange/100000", "BM_WindowChange/1000"), "≤ 2×", lambda r: r <= 2),
    ("Ouverture et mise en page de 100 000 fiches en 1 000 zones / les mêmes fiches sans zones",
     time_ratio("BM_OpenAndLayOut/1000", "BM_OpenAndLayOut/0"), "≤ 1,5×", lambda r: r <= 1.5),
    ("Une zone mise en tête d'une feuille sans zones puis retirée, mise en page comprise, 100 000 / 1 000",
     time_ratio("BM_ZoneOverEveryCard/100000", "BM_ZoneOverEveryCard/1000"), "sans seuil chiffré", None),
    ("Fiche sous le pointeur, feuille de 100 000 / 1 000",
     time_ratio("BM_HitTest/100000", "BM_HitTest/1000"), "≤ 12×", lambda r: r <= 12),
    ("Peinture d'un écran de fiches, feuille de 10 000 / 1 000",
     time_ratio("BM_PaintScreenful/10000", "BM_PaintScreenful/1000"), "≤ 12×", lambda r: r <= 12),
    ("Ouverture du choix sur 100 000 monstres / `std::sort` des lignes",
     time_ratio("BM_ChooserOpen", "BM_StdSortLines"), "≤ 1,9×", lambda r: r <= 1.9),
    ("Changement de filtre du bestiaire (une valeur cochée), 100 000 monstres / `std::sort` des noms",
     time_ratio("BM_ChooserFilterChange", "BM_StdSortNames"), "≤ 1×", lambda r: r <= 1),
    ("Premier tri du bestiaire par Climat, 100 000 monstres / `std::sort` des noms",
     time_ratio("BM_ChooserSortClimate", "BM_StdSortNames"), "≤ 2×", lambda r: r <= 2),
    ("Premier tri du bestiaire par PX, 100 000 monstres / `std::sort` des noms",
     time_ratio("BM_ChooserSortXp", "BM_StdSortNames"), "≤ 2×", lambda r: r <= 2),
    ("Filtre par niveau sur 100 000 monstres / `std::sort` des lignes",
     time_ratio("BM_ChooserFilter", "BM_StdSortLines"), "sans seuil chiffré", None),
    ("Recherche dans le choix, 100 000 monstres / remplissage de la liste",
     time_ratio("BM_ChooserSearch", "BM_ChooserSearchCleared"), "≤ 2×", lambda r: r <= 2),
    ("Arbre des régions du tirage et de l'éditeur, 100 000 / 10 000 régions",
     time_ratio("BM_RegionTree/100000", "BM_RegionTree/10000"), "≤ 12×", lambda r: r <= 12),
    ("Ouverture de l'éditeur des tables, 100 000 / 10 000 régions",
     time_ratio("BM_TableEditorOpen/100000", "BM_TableEditorOpen/10000"), "≤ 12×", lambda r: r <= 12),
    ("Tirage de 100 000 rencontres, base de 100 000 / base de 1 000 monstres",
     time_ratio("BM_CountDraw/100000", "BM_CountDraw/1000"), "≤ 1,5×", lambda r: r <= 1.5),
    ("Tirage horaire, 10 000 / 1 000 jours",
     time_ratio("BM_TimedDraw/10000", "BM_TimedDraw/1000"), "≤ 12×", lambda r: r <= 12),
    ("Liste des terrains d'une région, ligne de 10 000 / 1 000 terrains",
     time_ratio("BM_TerrainNames/10000", "BM_TerrainNames/1000"), "≤ 12×", lambda r: r <= 12),
    ("PDF de 1 000 fiches (polices réelles, écriture du PDF) / pagination aux mesures fixes",
     time_ratio("BM_PdfExport/1000", "BM_PaginateFixedMetrics/1000"), "≤ 250×", lambda r: r <= 250),
    ("Pagination, 1 000 / 100 monstres",
     time_ratio("BM_Paginate/1000", "BM_Paginate/100"), "≤ 12×", lambda r: r <= 12),
    ("Vitesse de la pagination avec les mesures de texte gardées, vidées avant chaque passe / refaites",
     time_ratio("BM_PaginationAfresh/1000", "BM_PaginationEmptied/1000"), "≥ 3", lambda r: r >= 3),
    ("Vitesse de la mise en page des fiches avec les mesures gardées, vidées avant chaque passe / refaites",
     time_ratio("BM_ScreenLayoutAfresh/1000", "BM_ScreenLayoutEmptied/1000"), "≥ 2", lambda r: r >= 2),
    ("Vitesse de la mise en page des fiches avec les mesures gardées de la passe d'avant / refaites",
     time_ratio("BM_ScreenLayoutAfresh/1000", "BM_ScreenLayoutKept/1000"), "sans seuil chiffré", None),
    ("Mémoire la plus grande des mesures gardées pendant la mise en page de 100 000 fiches (Mo)",
     counter("BM_MeasuresMemory/iterations:3", "mega_octets"), "≤ 4", lambda r: r <= 4),
    ("Ouverture d'une feuille dans la fenêtre (mise en page comprise), 10 000 / 1 000",
     time_ratio("BM_OpenSheet/10000", "BM_OpenSheet/1000"), "≤ 12×", lambda r: r <= 12),
    ("Enregistrement de la feuille, 10 000 / 1 000",
     time_ratio("BM_SaveSheet/10000", "BM_SaveSheet/1000"), "≤ 12×", lambda r: r <= 12),
    ("Écran repeint en bas de la feuille, 10 000 / 1 000",
     time_ratio("BM_RepaintBottom/10000", "BM_RepaintBottom/1000"), "≤ 12×", lambda r: r <= 12),
    ("Aperçu avant impression, 10 000 / 1 000",
     time_ratio("BM_Preview/10000", "BM_Preview/1000"), "≤ 12×", lambda r: r <= 12),
]


def french(value):
    text = f"{value:.2f}" if value < 100 else f"{value:.0f}"
    return text.replace(".", ",")


def main(argv):
    if len(argv) < 2:
        print("usage : bench_summary.py RESULTAT.json...", file=sys.stderr)
        return 2
    runs = load(argv[1:])
    status = 0
    print("| Mesure | Rapport | Objectif | Atteint |")
    print("|---|---|---|---|")
    for label, ratio, aim, met in FIGURES:
        try:
            value = ratio(runs)
        except (KeyError, ZeroDivisionError):
            print(f"| {label} | absent | {aim} | ? |")
            status = 2
            continue
        if met is None:
            verdict = "—"
        elif met(value):
            verdict = "oui"
        else:
            verdict = "non"
            status = max(status, 1)
        suffix = getattr(ratio, "unit", None)
        if suffix is None:
            suffix = "" if aim.startswith("≥") else "×"  # a speed ratio has no "times"
        print(f"| {label} | {french(value)}{suffix} | {aim} | {verdict} |")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
