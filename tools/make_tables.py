#!/usr/bin/env python3
"""Writes the treasure tables and the magic item tables of data/, then checks them.

    python3 tools/make_tables.py

Writes data/Tresor.Dat and data/Magie.Dat from the tables below: Windows-1252 bytes, CR LF
after every line, the last included. Before writing, the tables are checked: every treasure
code that data/Monstres.Dat uses exists, every entry has its shape, the main magic table covers
every roll that a treasure can ask for, every named table and block covers 1 to 20 once, every
reference names a table and no chain of references comes back on itself. Any fault stops the
script with a message and a non-zero exit code, and nothing is written. Standard library only.
"""

import os
import re
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(TOP, "data")
ESC = "\x1b"

# ---- Tresor.Dat ------------------------------------------------------------------------------
# One code per line: code | copper | silver | gold | platinum/electrum | gems | art | magic.
# An entry is "P% L-H" (P in 100 that the kind is there, L to H of it) or "0%".
# A magic entry is "P% C R1-R2 + C R1-R2 ...": C items (a number or a range), each drawn with a
# main-table roll from R1 to R2 (1-20 potions, 21-34 scrolls, 48-72 weapons and armour,
# 73-86 miscellaneous, 1-100 anything).
# A to I: lairs, from the smallest to the largest hoard; J to N: what one creature carries;
# O to Z: small hoards, gems, art and magic on their own.
TREASURE = """
A|30% 800-4000|35% 600-3500|45% 400-2500|20% 100-800|55% 3-24|40% 2-12|35% 1-3 1-100
B|50% 500-3000|40% 400-2000|30% 200-1200|15% 50-300|25% 1-10|20% 1-6|15% 1 48-72
C|25% 200-1500|30% 200-1000|15% 50-400|0%|25% 1-6|20% 1-4|10% 1-2 1-100
D|15% 300-2000|20% 300-1800|40% 200-1500|10% 20-200|30% 1-10|25% 1-6|15% 1-2 1-100 + 1 1-20
E|10% 200-1800|30% 300-2500|25% 300-2000|30% 50-600|15% 2-16|15% 1-8|25% 1-3 1-100 + 1 21-34
F|0%|15% 500-4000|35% 500-3000|30% 100-1200|25% 3-20|20% 2-10|30% 2-4 1-86 + 1 1-20
G|0%|0%|50% 2000-12000|40% 500-5000|30% 3-18|25% 2-10|35% 2-5 1-100 + 1 21-34
H|20% 3000-15000|35% 2000-12000|45% 2000-15000|35% 500-6000|45% 5-60|40% 3-30|20% 2-4 1-100 + 1 1-20 + 1 21-34
I|0%|0%|0%|30% 300-2500|50% 2-20|40% 2-12|15% 1 1-100
J|100% 3-24|0%|0%|0%|0%|0%|0%
K|0%|100% 3-18|0%|0%|0%|0%|0%
L|0%|0%|0%|100% 2-12|0%|0%|0%
M|0%|0%|100% 2-8|0%|0%|0%|0%
N|0%|0%|0%|100% 1-6|0%|0%|0%
O|25% 10-60|20% 10-40|0%|0%|0%|0%|0%
P|0%|30% 10-80|0%|20% 5-30|0%|0%|0%
Q|0%|0%|0%|0%|50% 1-4|0%|0%
R|0%|0%|40% 20-150|40% 10-80|50% 1-10|30% 1-4|0%
S|0%|0%|0%|0%|0%|0%|40% 1-6 1-20
T|0%|0%|0%|0%|0%|0%|45% 1-4 21-34
U|0%|0%|0%|0%|80% 2-16|70% 2-12|10% 1 1-100
V|0%|0%|0%|0%|0%|0%|20% 2 1-100
W|0%|0%|45% 50-300|15% 10-60|50% 2-12|40% 1-8|40% 1 1-100
X|0%|0%|0%|0%|0%|0%|50% 1 1-20 + 1 73-86
Y|0%|0%|60% 100-900|0%|0%|0%|0%
Z|20% 50-400|25% 50-300|25% 50-300|25% 30-200|45% 1-8|35% 1-6|35% 1-3 1-100
"""

# ---- Magie.Dat -------------------------------------------------------------------------------
# The main table: a roll from 1 to 100 chooses a named table.
MAIN = [
    (1, 20, "Potions"),
    (21, 34, "Parchemins"),
    (35, 41, "Anneaux"),
    (42, 47, "Baguettes et bâtons"),
    (48, 60, "Armes"),
    (61, 72, "Armures et boucliers"),
    (73, 86, "Objets divers"),
    (87, 93, "Bijoux et amulettes"),
    (94, 100, "Livres et instruments"),
]

# The named tables. "= name" starts a table and the next line is its header; a header holding
# "sous-table lo-hi" announces blocks, each started by "- key title" (the "***" that closes a
# block is written by the script). Other lines are entries "key text", drawn with a d20: a text
# "/name" draws from that table, "^prefix +name" gives the prefix followed by a draw from that
# table ("^" stands for the ESC character).
TABLES = """
= Potions
Table des potions
1-3 Potion de soins
4 Potion de soins majeurs
5 Potion d'escalade
6 Potion de respiration aquatique
7 Potion de vision dans le noir
8 Potion de vitesse
9 Potion de force
10 Potion d'héroïsme
11 Potion de lévitation
12 Potion d'invisibilité
13 Potion de croissance
14 Potion de rétrécissement
15 Potion de résistance au feu
16 Potion de clairvoyance
17 ^Potion de contrôle des +Animaux
18 Fiole de poison (maudite)
19-20 /Potions rares

= Potions rares
Table des potions rares
1-2 Élixir de jouvence
3-4 Huile de glissement
5-6 Huile tranchante
7-8 Philtre d'amour
9-10 Potion de forme gazeuse
11-12 Potion de vol
13-14 Potion d'invulnérabilité
15-16 Potion de souffle de dragon
17 Potion de longévité
18 ^Potion de contrôle des +Élémentaires
19 Élixir de vie
20 Flacon de brume enchantée

= Animaux
Table des animaux
1-4 loups
5-7 ours
8-10 chevaux
11-13 aigles
14-16 serpents
17-18 rats
19 chiens
20 félins

= Élémentaires
Table des élémentaires
1-5 élémentaires de l'air
6-10 élémentaires de l'eau
11-15 élémentaires du feu
16-20 élémentaires de la terre

= Parchemins
Table des parchemins : sous-table 1-4
- 1-2 Parchemins de sorts profanes
1-12 ^Parchemin de +Sorts profanes
13-16 ^Parchemin usé de +Sorts profanes
17-18 ^Parchemin scellé de +Sorts profanes
19 Parchemin de malédiction
20 Carte au trésor
- 3 Parchemins de sorts divins
1-14 ^Parchemin de prière : +Sorts divins
15-18 ^Rouleau sacré de +Sorts divins
19-20 Parchemin de malédiction
- 4 Parchemins de protection
1-16 ^Parchemin de protection contre +Menaces
17-18 Parchemin de protection contre la magie
19-20 Carte au trésor

= Sorts profanes
Table des sorts profanes
1-2 lumière
3-4 projectile magique
5 sommeil
6 charme
7 bouclier
8 toile d'araignée
9 disparition
10 lévitation
11 boule de feu
12 foudre
13 vol
14 hâte
15 métamorphose
16 mur de feu
17 porte dimensionnelle
18 téléportation
19 désintégration
20 souhait mineur

= Sorts divins
Table des sorts divins
1-3 soins légers
4-5 bénédiction
6 détection du mal
7 protection contre le mal
8 silence
9 ralentissement du poison
10 délivrance de la malédiction
11 dissipation de la magie
12 soins importants
13 guérison des maladies
14 marche sur l'eau
15 colonne de feu
16 rappel à la vie
17 restauration
18 parole sacrée
19 guérison totale
20 résurrection

= Menaces
Table des menaces
1-3 les morts-vivants
4-5 les lycanthropes
6-7 les élémentaires
8-9 les démons
10-11 les dragons
12-13 les géants
14-15 le poison
16-17 le feu
18 le froid
19 la foudre
20 la pétrification

= Anneaux
Table des anneaux : sous-table 1-2
- 1 Anneaux de protection
1-8 ^Anneau de protection +Bonus de protection
9-11 Anneau de résistance au feu
12-14 Anneau de chaleur
15-16 Anneau de chute lente
17-18 Anneau de renvoi des sorts
19 Anneau de liberté de mouvement
20 Anneau de faiblesse (maudit)
- 2 Anneaux merveilleux
1-3 Anneau d'invisibilité
4-5 Anneau de nage
6-7 Anneau de marche sur l'eau
8-9 Anneau de saut
10-11 ^Anneau de contrôle des +Animaux
12 ^Anneau de contrôle des +Élémentaires
13-14 Anneau de régénération
15-16 Anneau de vision de l'invisible
17 Anneau de télékinésie
18 Anneau d'amitié des bêtes
19 Anneau de stockage de sorts
20 Anneau aux trois voeux

= Bonus de protection
Table des bonus de protection
1-10 +1
11-15 +2
16-18 +3
19 +4
20 +3, et +1 aux jets de sauvegarde

= Baguettes et bâtons
Table des baguettes et des bâtons : sous-table 1-3
- 1-2 Baguettes
1-2 Baguette de projectiles magiques
3-4 Baguette de détection de la magie
5-6 Baguette de détection des pièges
7-8 Baguette de lumière
9-10 Baguette de peur
11 Baguette de foudre
12 Baguette de froid
13 Baguette de boules de feu
14 Baguette de paralysie
15 Baguette de métamorphose
16 Baguette d'illusion
17 Baguette de négation
18 Baguette de découverte des métaux
19 Baguette des merveilles
20 Baguette brisée (sans pouvoir)
- 3 Bâtons et bâtonnets
1-3 Bâton de soins
4-5 Bâton des serpents
6-7 Bâton de feu
8-9 Bâton de givre
10-11 Bâton de la forêt
12-13 Bâtonnet de commandement
14-15 Bâtonnet d'annulation
16 Bâton de frappe
17 Bâton de flétrissement
18 Bâtonnet de vigilance
19 Bâton des tempêtes
20 Bâton de puissance

= Armes
Table des armes : sous-table 1-4
- 1-2 Épées
1-5 ^Épée longue +Bonus d'arme
6-8 ^Épée courte +Bonus d'arme
9-10 ^Épée large +Bonus d'arme
11-12 ^Cimeterre +Bonus d'arme
13-14 ^Épée à deux mains +Bonus d'arme
15 ^Épée bâtarde +Bonus d'arme
16 ^Épée longue tueuse de +Ennemis
17 Épée longue de flammes
18 Épée courte de vivacité
19 Épée longue de givre
20 Épée longue assoiffée (maudite)
- 3 Haches, masses et marteaux
1-3 ^Hache d'armes +Bonus d'arme
4-5 ^Hachette +Bonus d'arme
6-8 ^Masse d'armes +Bonus d'arme
9-10 ^Marteau de guerre +Bonus d'arme
11-12 ^Fléau d'armes +Bonus d'arme
13-14 ^Morgenstern +Bonus d'arme
15-16 ^Lance +Bonus d'arme
17 ^Hache tueuse de +Ennemis
18 Marteau du tonnerre
19 Masse de bannissement
20 Hache hurlante (maudite)
- 4 Armes de jet et projectiles
1-3 ^Arc long +Bonus d'arme
4-5 ^Arc court +Bonus d'arme
6-7 ^Arbalète +Bonus d'arme
8-10 ^2d6 flèches +Bonus d'arme
11-12 ^3d4 carreaux +Bonus d'arme
13-14 ^Dague +Bonus d'arme
15-16 ^Javeline +Bonus d'arme
17 ^Fronde +Bonus d'arme
18 Dague de retour
19 Arc de l'aube
20 ^Flèche tueuse de +Ennemis

= Bonus d'arme
Table des bonus des armes
1-8 +1
9-13 +2
14-16 +3
17 +1, +3 contre les lycanthropes
18 +2, +4 contre les géants
19 +4
20 -1 (arme maudite)

= Ennemis
Table des ennemis jurés
1-3 géants
4-5 dragons
6-8 trolls
9-10 morts-vivants
11-12 kobolds
13-14 gobelins
15-16 lycanthropes
17 démons
18 basilics
19 magiciens
20 serpents

= Armures et boucliers
Table des armures et des boucliers : sous-table 1-3
- 1-2 Armures
1-3 ^Armure de cuir +Bonus d'armure
4-5 ^Armure de cuir clouté +Bonus d'armure
6-8 ^Cotte de mailles +Bonus d'armure
9-10 ^Armure d'écailles +Bonus d'armure
11-12 ^Cuirasse +Bonus d'armure
13-14 ^Armure de plates +Bonus d'armure
15 ^Armure de plates complète +Bonus d'armure
16 Cotte de mailles elfique
17 Armure de plates naine
18 Armure de cuir de l'ombre (silencieuse)
19 Armure de résistance au feu
20 Armure d'attraction des coups (maudite)
- 3 Boucliers
1-6 ^Bouclier +Bonus d'armure
7-10 ^Petit bouclier +Bonus d'armure
11-13 ^Écu +Bonus d'armure
14-15 ^Rondache +Bonus d'armure
16 Bouclier de renvoi des projectiles
17 Bouclier à tête de lion rugissante
18 Bouclier du gardien
19 Bouclier de la sentinelle (jamais surpris)
20 Bouclier d'attraction des flèches (maudit)

= Bonus d'armure
Table des bonus des armures
1-9 +1
10-14 +2
15-17 +3
18 +4
19 +5
20 -1 (objet maudit)

= Objets divers
Table des objets divers : sous-table 1-4
- 1 Sacs, cordes et récipients
1-3 Sac sans fond
4-5 Sac dévoreur (maudit)
6-7 Corde d'escalade
8-9 Corde d'enchevêtrement
10-11 Cruche intarissable
12-13 Gourde d'eau pure
14-15 Bourse de l'avare (toujours une pièce)
16 Coffret rétrécissant
17 Flasque de fumée sans fin
18 Poudre de disparition
19 Poudre d'éternuement (maudite)
20 ^Coffret d'ébène contenant : +Anneaux
- 2 Vêtements
1-2 Cape elfique
3-4 Bottes elfiques
5-6 Bottes de sept lieues
7-8 Bottes de lévitation
9-10 Gantelets de force
11-12 Gants de dextérité
13 Ceinture de force de géant
14 Chapeau de déguisement
15 Capuchon de l'ombre
16 Cape de déplacement
17 Robe des étoiles
18 Robe aux mille poches
19 Bottes de danse (maudites)
20 Manteau de la chauve-souris
- 3 Curiosités
1-2 Boule de cristal
3-4 Miroir de vérité
5-6 Jeu de cartes étranges
7 Tapis volant
8 Balai volant
9-10 Lanterne de révélation
11-12 Cor de destruction
13 Cube de force
14 Tambours de panique
15 Encensoir des vents
16 Dés pipés du destin
17 Sablier du temps suspendu
18 Pierre de chance
19 Statuette de l'oracle
20 /Bijoux et amulettes
- 4 Objets de pouvoir
1-3 Orbe de lumière
4-5 Sceptre de majesté
6-7 Couronne des rois oubliés
8-9 Bannière de ralliement
10-11 Cloche d'ouverture
12-13 Miroir emprisonneur
14-15 ^Bol de commandement des +Élémentaires
16 Brasero des flammes éternelles
17 ^Pierre de contrôle des +Élémentaires
18 Globe des tempêtes
19 Ailes de vol
20 Horloge des mondes

= Bijoux et amulettes
Table des bijoux et des amulettes
1-3 Amulette contre le poison
4-5 Amulette de santé
6-7 Broche de protection
8-9 Médaillon des pensées
10-11 Collier d'adaptation
12 Collier de boules de feu
13 Scarabée de protection
14 Amulette des plans
15 Pendentif de lumière
16 Bracelets de défense
17 Bague-sceau du messager
18 Talisman de chance
19 Amulette d'étranglement (maudite)
20 Joyau de la vision lointaine

= Livres et instruments
Table des livres et des instruments : sous-table 1-2
- 1 Livres et manuels
1-3 ^Grimoire annoté : +Sorts profanes
4-5 Manuel de vigueur
6-7 Manuel de bonne santé
8-9 Livre de sagesse
10-11 Traité d'escrime
12-13 Tome de compréhension
14-15 Carnet du voyageur (cartes complètes)
16 Livre des noms véritables
17 Missel de lumière
18 Bestiaire enchanté
19 Livre interdit (maudit)
20 Grimoire vivant
- 2 Instruments
1-3 Flûte charmeuse
4-5 Harpe apaisante
6-7 Luth du barde errant
8-9 Cor des tritons
10-11 Tambour de marche
12-13 Clochettes de réveil
14-15 Cornemuse des brumes
16 Lyre des murailles
17 Flûte des tempêtes
18 Violon du diable (maudit)
19 Carillon d'harmonie
20 Trompe du jugement
"""

SUB_TABLE = "sous-table"
BLOCK_END = "***"


def fail(message):
    sys.exit("make_tables.py: " + message)


# ---- Building the lines ----------------------------------------------------------------------

def treasure_lines():
    lines = []
    for row in TREASURE.strip().splitlines():
        fields = row.split("|")
        if len(fields) != 8:
            fail("code %r: %d fields instead of 8" % (fields[0], len(fields)))
        lines.append(ESC.join(fields))
    return lines


def magic_lines():
    lines = ["%d-%d %s" % (low, high, name) for low, high, name in MAIN]
    in_block = False
    expect_header = False
    for number, row in enumerate(TABLES.strip().splitlines(), 1):
        row = row.rstrip()
        if not row:
            continue
        if expect_header:
            lines.append(row)
            expect_header = False
        elif row.startswith("= "):
            if in_block:
                lines.append(BLOCK_END)
            in_block = False
            lines.append(row[2:])
            expect_header = True
        elif row.startswith("- "):
            if in_block:
                lines.append(BLOCK_END)
            in_block = True
            lines.append(row[2:])
        else:
            key, _, text = row.partition(" ")
            if text.startswith("^"):
                text = ESC + text[1:]
            lines.append(key + " " + text)
    if in_block:
        lines.append(BLOCK_END)
    return lines


# ---- Checks ----------------------------------------------------------------------------------

NUMBER = r"[0-9]+"
RANGE = re.compile(r"^(%s)-(%s)$" % (NUMBER, NUMBER))
AMOUNT = re.compile(r"^(%s)%% (%s)-(%s)$" % (NUMBER, NUMBER, NUMBER))
GROUP = re.compile(r"^(%s|%s-%s) (%s)-(%s)$" % (NUMBER, NUMBER, NUMBER, NUMBER, NUMBER))


def key_range(key):
    """The rolls a key stands for, or None when it is not a key."""
    m = RANGE.match(key)
    if m:
        low, high = int(m.group(1)), int(m.group(2))
        return range(low, high + 1) if low <= high else None
    if re.fullmatch(NUMBER, key):
        return range(int(key), int(key) + 1)
    return None


def check_cover(where, keys, low, high):
    """Every roll from low to high is matched by exactly one key."""
    seen = {}
    for key in keys:
        rolls = key_range(key)
        if rolls is None:
            fail("%s: %r is not a key" % (where, key))
        for r in rolls:
            if r in seen:
                fail("%s: %d is matched by %r and by %r" % (where, r, seen[r], key))
            if not low <= r <= high:
                fail("%s: %r reaches outside %d-%d" % (where, key, low, high))
            seen[r] = key
    missing = [r for r in range(low, high + 1) if r not in seen]
    if missing:
        fail("%s: no line for %s" % (where, ", ".join(map(str, missing))))


def parse_magic(lines):
    """The main table [(key, name)] and the named tables {name: [(block, [(key, text)])]}."""
    main = []
    i = 0
    while i < len(lines):
        key, _, text = lines[i].partition(" ")
        if key_range(key) is None:
            break
        main.append((key, text))
        i += 1
    tables = {}
    while i < len(lines):
        name = lines[i]
        if name in tables:
            fail("Magie.Dat: table %r twice" % name)
        if i + 1 >= len(lines):
            fail("Magie.Dat: table %r has no header" % name)
        header = lines[i + 1]
        i += 2
        blocks = []
        at = header.find(SUB_TABLE)
        if at >= 0:
            m = RANGE.match(header[at + len(SUB_TABLE) + 1:])
            if not m or header[at + len(SUB_TABLE)] != " ":
                fail("Magie.Dat: %r: header %r has no sub-table range" % (name, header))
            block_keys = []
            while i < len(lines) and key_range(lines[i].partition(" ")[0]) is not None:
                block_key = lines[i].partition(" ")[0]
                block_keys.append(block_key)
                i += 1
                entries = []
                while i < len(lines) and lines[i] != BLOCK_END:
                    key, _, text = lines[i].partition(" ")
                    entries.append((key, text))
                    i += 1
                if i >= len(lines):
                    fail("Magie.Dat: %r: block %r has no %s" % (name, block_key, BLOCK_END))
                i += 1
                blocks.append((block_key, entries))
            check_cover("Magie.Dat: blocks of %r" % name, block_keys, int(m.group(1)), int(m.group(2)))
        else:
            entries = []
            while i < len(lines) and key_range(lines[i].partition(" ")[0]) is not None:
                key, _, text = lines[i].partition(" ")
                entries.append((key, text))
                i += 1
            blocks.append((None, entries))
        tables[name] = (header, blocks)
    return main, tables


def reference_of(text):
    """The table an entry text refers to, or None."""
    if text.startswith("/"):
        return text[1:]
    if text.startswith(ESC):
        rest = text[1:]
        return rest.split("+", 1)[1] if "+" in rest else rest
    return None


def check_magic(lines):
    main, tables = parse_magic(lines)
    check_cover("Magie.Dat: main table", [key for key, _ in main], 1, 100)
    for key, name in main:
        if name not in tables:
            fail("Magie.Dat: main table %r names no table: %r" % (key, name))

    graph = {}
    for name, (header, blocks) in tables.items():
        graph[name] = set()
        for block_key, entries in blocks:
            where = "Magie.Dat: %r" % name + (" block %r" % block_key if block_key else "")
            check_cover(where, [key for key, _ in entries], 1, 20)
            for key, text in entries:
                if not text:
                    fail("%s: %r has no text" % (where, key))
                if ESC in text[1:]:
                    fail("%s: %r holds ESC inside its text" % (where, key))
                target = reference_of(text)
                if target is not None:
                    if target not in tables:
                        fail("%s: %r refers to no table: %r" % (where, key, target))
                    graph[name].add(target)
                    if text.startswith(ESC) and "+" not in text:
                        fail("%s: %r: a prefixed reference without its +" % (where, key))

    # A draw searches a table by its exact line from the top: no other line may be that name,
    # and a name must not read as a key line.
    for name in tables:
        if key_range(name.partition(" ")[0]) is not None:
            fail("Magie.Dat: table name %r reads as a key line" % name)
        count = lines.count(name)
        if count != 1:
            fail("Magie.Dat: %r is on %d lines; only its name line may hold it" % (name, count))

    # No chain of references may come back to a table it left.
    state = {}

    def visit(name, path):
        state[name] = "open"
        for target in sorted(graph[name]):
            if state.get(target) == "open":
                fail("Magie.Dat: references in a circle: %s" % " > ".join(path + [target]))
            if target not in state:
                visit(target, path + [target])
        state[name] = "done"

    for name in sorted(graph):
        if name not in state:
            visit(name, [name])

    unreached = set(tables) - reachable([name for _, name in main], graph)
    if unreached:
        fail("Magie.Dat: tables no draw reaches: %s" % ", ".join(sorted(unreached)))
    return main, tables


def reachable(starts, graph):
    seen = set()
    stack = list(starts)
    while stack:
        name = stack.pop()
        if name not in seen:
            seen.add(name)
            stack.extend(graph[name])
    return seen


def check_treasure(lines, main_rolls):
    codes = []
    for line in lines:
        fields = line.split(ESC)
        code = fields[0]
        if code in codes:
            fail("Tresor.Dat: code %r twice" % code)
        codes.append(code)
        for kind, entry in enumerate(fields[1:8], 1):
            where = "Tresor.Dat: %r kind %d" % (code, kind)
            if entry == "0%":
                continue
            chance, sep, rest = entry.partition("% ")
            if not sep or not re.fullmatch(NUMBER, chance) or not 0 < int(chance) <= 100:
                fail("%s: %r has no chance from 1 to 100" % (where, entry))
            if kind < 7:
                m = AMOUNT.match(entry)
                if not m or int(m.group(2)) > int(m.group(3)):
                    fail("%s: %r is not \"P%% L-H\"" % (where, entry))
                continue
            for group in rest.split(" + "):
                m = GROUP.match(group)
                if not m:
                    fail("%s: group %r is not \"C R1-R2\"" % (where, group))
                count = m.group(1)
                if "-" in count:
                    low, high = map(int, count.split("-"))
                    if low > high:
                        fail("%s: count %r out of order" % (where, count))
                r1, r2 = int(m.group(2)), int(m.group(3))
                if r1 > r2 or any(r not in main_rolls for r in range(r1, r2 + 1)):
                    fail("%s: rolls %d-%d are not all in the main magic table" % (where, r1, r2))
    for letter in map(chr, range(ord("A"), ord("Z") + 1)):
        if letter not in codes:
            fail("Tresor.Dat: no code %s" % letter)
    return set(codes)


def check_monsters(codes):
    path = os.path.join(DATA, "Monstres.Dat")
    if not os.path.exists(path):
        fail("no %s" % path)
    with open(path, "rb") as f:
        content = f.read().decode("cp1252")
    for number, line in enumerate(content.split("\r\n"), 1):
        if not line:
            continue
        fields = line.split(ESC)
        treasure = fields[7] if len(fields) > 7 else ""
        if treasure in ("", "Néant"):
            continue
        for item in treasure.split("+"):
            code, x, count = item.partition("x")
            if code not in codes:
                fail("Monstres.Dat line %d (%s): code %r is not in Tresor.Dat" % (number, fields[0], code))
            if x and not re.fullmatch(NUMBER, count):
                fail("Monstres.Dat line %d (%s): repetition %r" % (number, fields[0], count))


def encode(lines, name):
    for number, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line:
            fail("%s line %d holds a line end" % (name, number))
        try:
            line.encode("cp1252")
        except UnicodeEncodeError as e:
            fail("%s line %d: %s" % (name, number, e))
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


def write(name, content):
    path = os.path.join(DATA, name)
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(content)
    os.replace(temporary, path)
    print("wrote %s (%d bytes)" % (os.path.relpath(path, TOP), len(content)))


def main():
    treasure = treasure_lines()
    magic = magic_lines()
    main_table, tables = check_magic(magic)
    main_rolls = set()
    for key, _ in main_table:
        main_rolls.update(key_range(key))
    codes = check_treasure(treasure, main_rolls)
    check_monsters(codes)
    contents = {"Tresor.Dat": encode(treasure, "Tresor.Dat"), "Magie.Dat": encode(magic, "Magie.Dat")}
    for name, content in contents.items():
        write(name, content)
    # Read back: the bytes on disk are the lines, CR LF after each.
    for name, lines in (("Tresor.Dat", treasure), ("Magie.Dat", magic)):
        with open(os.path.join(DATA, name), "rb") as f:
            back = f.read().decode("cp1252")
        if back.split("\r\n")[:-1] != lines or not back.endswith("\r\n"):
            fail("%s does not read back" % name)
    print("%d treasure codes, %d magic tables" % (len(codes), len(tables)))


if __name__ == "__main__":
    main()
