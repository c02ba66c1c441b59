#!/usr/bin/env python3
"""Writes the shipped data files of data/ from the tables below, then checks them.

    python3 tools/make_data.py

Writes data/Monstres.Dat, data/Quelor.Dat, data/Exemple.mst and data/Quelor.hlp (from
tools/Quelor.hlp.html): Windows-1252 bytes, CR LF after every line, the last included.
The files are read back and checked; any fault stops the script with a message and a
non-zero exit code. Standard library only.
"""

import os
import re
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(TOP, "data")
HELP_SOURCE = os.path.join(TOP, "tools", "Quelor.hlp.html")

ESC, STX, ETX, EOT, SOH = "\x1b", "\x02", "\x03", "\x04", "\x01"

FIELD_NAMES = [
    "Nom", "Climat", "Fréquence", "Organisation", "Cycle actif", "Régime", "Intelligence",
    "Trésor", "Alignement", "Nombre présent", "AC", "Déplacement", "Dés de vie", "THACO",
    "Attaques", "Dégâts", "Attaques spéciales", "Défenses spéciales", "Résistance magique",
    "Taille", "Moral", "XP",
]

# One monster per line, the 22 fields in database order, separated by "|":
# Nom | Climat | Fréquence | Organisation | Cycle actif | Régime | Intelligence | Trésor |
# Alignement | Nombre présent | AC | Déplacement | Dés de vie | THACO | Attaques | Dégâts |
# Attaques spéciales | Défenses spéciales | Résistance magique | Taille | Moral | XP
# Every name is distinct: the chooser shows names alone, and two monsters of the same name
# could not be told apart there.
MONSTERS = """
Gobelin|Tout / Collines et souterrains|Commune|Tribu|Nuit|Omnivore|Faible (6)|C|Loyal mauvais|4d6|6|6|1-1|20|1|1d6 ou par arme|Aucune|Aucune|Nulle|P (1,10 m)|Instable (6)|15
Hobgobelin|Tout / Collines|Peu commune|Tribu|Jour|Omnivore|Moyenne (9)|D|Loyal mauvais|2d10|5|9|1+1|19|1|Par arme|Aucune|Aucune|Nulle|M (1,90 m)|Stable (11)|35
Orque|Tout / Collines et forêts|Commune|Tribu|Nuit|Carnivore|Moyenne (8)|C|Loyal mauvais|3d10|6|9|1|19|1|1d8 ou par arme|Aucune|Aucune|Nulle|M (1,80 m)|Moyen (10)|15
Orque noir|Montagnes / Souterrains|Peu commune|Bande|Nuit|Carnivore|Moyenne (9)|D|Chaotique mauvais|2d8|5|9|2|19|1|1d10 ou par arme|Aucune|Voit dans le noir|Nulle|M (1,90 m)|Stable (12)|65
Kobold|Tempéré / Souterrains|Commune|Tribu|Nuit|Omnivore|Moyenne (8)|J+O|Loyal mauvais|5d4|7|6|3à5pv|20|1|1d4 ou par arme|Pièges|Aucune|Nulle|P (90 cm)|Faible (4)|7
Gobelours|Tout / Souterrains|Peu commune|Bande|Nuit|Carnivore|Faible (7)|B|Chaotique mauvais|2d4+1|5|9|3+1|17|1|2d4 ou par arme|Surprise (-2 aux adversaires)|Aucune|Nulle|G (2,10 m)|Stable (11)|120
Gnoll|Tempéré / Collines et plaines|Peu commune|Bande|Jour|Carnivore|Faible (6)|D+Q|Chaotique mauvais|2d6+2|5|9|2|19|1|2d4 ou par arme|Aucune|Aucune|Nulle|G (2,20 m)|Moyen (9)|35
Homme-lézard|Tropical / Marais|Peu commune|Tribu|Jour|Omnivore|Faible (6)|D|Neutre|3d8|5|6, Ng 12|2+1|19|3|1d2/1d2/1d6|Aucune|Aucune|Nulle|M (2 m)|Stable (12)|65
Homme-crapaud|Tempéré / Marais|Rare|Bande|Crépuscule|Carnivore|Faible (5)|Q|Neutre mauvais|2d6|6|6, Ng 9|1+2à5pv|19|2|1d3/1d6|Langue gluante|Aucune|Nulle|M (1,50 m)|Moyen (8)|35
Homme des cavernes|Tout / Cavernes|Peu commune|Tribu|Jour|Omnivore|Faible (6)|D|Neutre|2d10|8|12|2|19|1|2d4 (massue)|Aucune|Aucune|Nulle|M (1,80 m)|Moyen (9)|35
Ogre|Tout / Collines et montagnes|Commune|Bande|Tous|Carnivore|Faible (6)|M+Q|Chaotique mauvais|2d6|5|9|4+1|17|1|1d10 ou par arme +2|Aucune|Aucune|Nulle|G (2,80 m)|Stable (11)|270
Ogre mage|Tout / Montagnes|Rare|Bande|Nuit|Carnivore|Haute (14)|Gx2|Loyal mauvais|1d4+1|4|9, Vol 15 (B)|5+2|15|1|1d12|Sorts|Régénération|Nulle|G (3 m)|Élite (14)|1 400
Troll|Tout / Forêts et marais|Peu commune|Bande|Nuit|Carnivore|Faible (6)|Q+D|Chaotique mauvais|1d6|4|12|6+6|13|3|1d4+4/1d4+4/2d6|Aucune|Régénération|Nulle|G (2,70 m)|Élite (14)|1 400
Troll des neiges|Arctique / Montagnes|Rare|Solitaire|Tous|Carnivore|Faible (5)|D|Chaotique mauvais|1d3|3|12|7+3|13|3|1d6/1d6/2d8|Étreinte|Régénération, insensible au froid|Nulle|G (3 m)|Élite (13)|1 800
Troll des ponts|Tempéré / Rivières|Rare|Solitaire|Nuit|Carnivore|Faible (7)|C+Q|Chaotique mauvais|1|4|9|5+5|15|2|1d8/1d8|Péage ou bataille|Régénération|Nulle|G (2,50 m)|Stable (12)|975
Géant des collines|Tempéré / Collines|Peu commune|Clan|Jour|Omnivore|Faible (6)|D|Chaotique mauvais|1d8|3|12|12+1|9|1|2d6 ou par arme|Jet de rochers 2d8|Aucune|Nulle|E (5 m)|Élite (13)|3 000
Géant des pierres|Tempéré / Montagnes|Rare|Clan|Jour|Omnivore|Moyenne (9)|E|Neutre|1d6|0|12|14|7|1|3d10 ou par arme|Jet de rochers 3d10|Attrape les rochers|Nulle|E (5,50 m)|Élite (14)|5 000
Géant du givre|Arctique / Montagnes|Rare|Clan|Tous|Omnivore|Moyenne (10)|E+Q|Chaotique mauvais|1d6|0|12|14+1|7|1|4d6 ou par arme|Jet de rochers 2d10|Insensible au froid|Nulle|E (6 m)|Élite (14)|6 000
Géant du feu|Volcans / Montagnes|Rare|Clan|Tous|Omnivore|Moyenne (10)|E|Loyal mauvais|1d8|-1|12|15|5|1|5d6 ou par arme|Jet de rochers 2d10|Insensible au feu|Nulle|E (5,50 m)|Champion (15)|7 000
Géant des nuages|Tout / Montagnes et nuages|Rare|Famille|Tous|Omnivore|Haute (13)|E+Q|Neutre|1d4|-2|15|16+3|5|1|6d4 ou par arme|Jet de rochers 2d12|Rarement surpris|Nulle|E (8 m)|Champion (15)|9 000
Géant des tempêtes|Tout / Océans et sommets|Très rare|Solitaire|Tous|Omnivore|Exceptionnelle (16)|E+Q+R|Chaotique bon|1|-5|15, Ng 15|19+5|3|1|7d6 ou par arme|Foudre|Insensible à l'électricité|10%|Gig. (8 m)|Champion (16)|13 000
Ettin|Tout / Collines|Rare|Solitaire|Nuit|Carnivore|Faible (6)|O|Chaotique mauvais|1|3|12|10|11|2|2d8/3d6|Aucune|Rarement surpris|Nulle|E (4 m)|Stable (12)|3 000
Cyclope|Tempéré / Îles et montagnes|Rare|Solitaire|Jour|Carnivore|Faible (5)|E|Chaotique mauvais|1d2|2|12|13|7|1|6d4|Jet de rochers 3d8|Aucune|Nulle|E (6 m)|Stable (12)|4 000
Minotaure|Tout / Labyrinthes|Rare|Solitaire|Tous|Carnivore|Faible (7)|C|Chaotique mauvais|1|6|12|6+3|13|2|2d4/1d4 ou par arme|Charge|Ne se perd jamais|Nulle|G (2,40 m)|Élite (13)|975
Centaure|Tempéré / Forêts|Peu commune|Tribu|Jour|Omnivore|Moyenne (9)|M+Q|Chaotique bon|2d6|5|18|4|17|3|1d6/1d6/par arme|Aucune|Aucune|Nulle|G (2,40 m)|Stable (12)|175
Satyre|Tempéré / Forêts|Rare|Bande|Tous|Omnivore|Haute (13)|I+Q|Chaotique neutre|2d4|5|18|5|15|1|2d4 ou par arme|Flûte enchantée|Rarement surpris|50%|M (1,60 m)|Élite (13)|650
Dryade|Tempéré / Forêts|Très rare|Solitaire|Jour|Omnivore|Haute (14)|M+Q|Neutre|1d6|9|12|2|19|1|1d4|Charme|Disparaît dans son arbre|50%|M (1,50 m)|Stable (12)|975
Nymphe|Tempéré / Sources et lacs|Très rare|Solitaire|Jour|Omnivore|Exceptionnelle (15)|Q+X|Neutre|1|9|12, Ng 12|3|17|0|Aucun|Aveuglement, sorts|Aucune|50%|M (1,60 m)|Moyen (10)|1 400
Fée|Tempéré / Forêts enchantées|Rare|Bande|Nuit|Herbivore|Haute (14)|Néant|Chaotique bon|1d4|3|9, Vol 24 (A)|2|19|1|1d2|Sommeil, illusions|Invisibilité|40%|Mi (20 cm)|Moyen (8)|175
Sylphe|Plan de l'Air et montagnes|Très rare|Solitaire|Tous|Herbivore|Exceptionnelle (15)|Néant|Neutre|1|9|12, Vol 36 (B)|3|17|0|Aucun|Sorts|Invisibilité|50%|M (1,60 m)|Moyen (10)|650
Lutin|Tempéré / Forêts|Peu commune|Bande|Nuit|Herbivore|Très (11)|R+S|Chaotique neutre|2d6|5|12, Vol 24 (B)|2à5pv|20|1|1d4|Invisibilité|Invisibilité|25%|P (60 cm)|Instable (7)|65
Farfadet|Tempéré / Fermes et moulins|Peu commune|Famille|Nuit|Omnivore|Moyenne (10)|Néant|Chaotique neutre|1d4|4|12|1+1à4pv|19|1|1d3|Tresse les crinières, cache les objets|Invisibilité|30%|P (40 cm)|Instable (6)|35
Korrigan|Tempéré / Landes et dolmens|Rare|Bande|Nuit|Omnivore|Très (12)|Q+R|Chaotique neutre|3d6|4|9|1+2à5pv|19|1|1d4|Ronde ensorcelée|Disparaît sous les pierres|20%|P (70 cm)|Moyen (9)|65
Gnome des bois|Tempéré / Forêts|Peu commune|Clan|Jour|Omnivore|Moyenne (10)|M|Neutre bon|4d4|7|6|1|19|1|1d6 ou par arme|Aucune|Se cache dans les fourrés|20%|P (1 m)|Moyen (9)|20
Leprechaun|Tempéré / Prairies|Rare|Solitaire|Tous|Herbivore|Exceptionnelle (16)|F|Neutre|1|8|15|2à5pv|20|0|Aucun|Vol d'objets, illusions|Invisibilité|80%|P (50 cm)|Moyen (9)|270
Kelpie|Tempéré / Lacs et rivières|Rare|Solitaire|Tous|Carnivore|Moyenne (9)|D|Neutre mauvais|1|3|9, Ng 12|5|15|1|Spécial|Charme, noyade|Aucune|Nulle|G (2,50 m)|Moyen (10)|420
Selkie|Froid / Côtes|Rare|Famille|Jour|Carnivore|Moyenne (10)|E|Neutre|2d4|5|12, Ng 36|3+3|17|1|1d6|Aucune|Change de peau|Nulle|M (1,70 m)|Moyen (9)|120
Nixe|Tempéré / Eaux douces|Rare|Bande|Jour|Omnivore|Très (11)|C|Neutre|2d10|7|6, Ng 12|1-1|20|1|Par arme|Charme|Respire sous l'eau|20%|M (1,50 m)|Moyen (8)|65
Ondine|Tempéré / Cascades|Très rare|Solitaire|Tous|Aucun|Haute (13)|Néant|Neutre|1|2|9, Ng 24|8|13|1|3d6|Vague|Armes +1 pour toucher|10%|M (1,80 m)|Élite (14)|2 000
Sirène|Tempéré / Côtes et récifs|Rare|Bande|Jour|Carnivore|Moyenne (10)|E+Q|Chaotique mauvais|1d6|5|6, Ng 18|4|17|1|1d6|Chant envoûtant|Aucune|10%|M (1,80 m)|Moyen (10)|420
Triton|Océans|Rare|Bande|Tous|Omnivore|Très (12)|G|Neutre bon|5d4|5|Ng 15|3|17|1|Par arme|Conque|Aucune|90%|M (1,80 m)|Stable (12)|270
Homme-poisson|Tempéré / Océans|Peu commune|Tribu|Jour|Omnivore|Moyenne (9)|C+R|Neutre|2d10+2|7|1, Ng 18|1+1|19|1|Par arme|Aucune|Aucune|Nulle|M (1,70 m)|Moyen (10)|35
Harpie|Tempéré / Falaises|Peu commune|Bande|Jour|Carnivore|Faible (6)|C|Chaotique mauvais|2d6|7|6, Vol 15 (C)|3|17|3|1d3/1d3/1d6|Chant et toucher charmeurs|Aucune|Nulle|M (1,60 m)|Moyen (9)|175
Gorgone|Tempéré / Ruines et îles|Rare|Solitaire|Jour|Carnivore|Très (12)|P+Q+X|Loyal mauvais|1d3|5|9|6|15|1|1d4|Regard pétrifiant|Chevelure de serpents venimeux|Nulle|M (1,80 m)|Élite (13)|1 400
Méduse géante|Océans tropicaux|Peu commune|Nuée|Tous|Carnivore|Non (0)|Néant|Neutre|1d4|9|Ng 3|4+4|17|1|2d4|Paralysie|Transparente|Nulle|G (3 m)|Moyen (10)|270
Basilic|Tropical / Souterrains et déserts|Peu commune|Solitaire|Jour|Carnivore|Animale (1)|F|Neutre|1d4|4|6|6+1|13|1|1d10|Regard pétrifiant|Aucune|Nulle|M (2,50 m)|Stable (12)|1 400
Cocatrix|Tempéré / Plaines|Peu commune|Couple|Jour|Omnivore|Animale (1)|D|Neutre|1d6|6|6, Vol 18 (C)|5|15|1|1d3|Pétrification au toucher|Aucune|Nulle|P (60 cm)|Stable (11)|650
Manticore|Tout / Collines arides|Peu commune|Solitaire|Nuit|Carnivore|Faible (6)|E|Loyal mauvais|1d4|4|12, Vol 18 (E)|6+3|13|3|1d3/1d3/1d8|Pointes de la queue|Aucune|Nulle|E (4,50 m)|Élite (13)|1 400
Chimère|Tempéré / Collines|Rare|Solitaire|Tous|Carnivore|Semi (3)|F|Chaotique mauvais|1d2|6|9, Vol 18 (E)|9|11|6|1d3/1d3/1d4/1d4/2d4/3d4|Souffle de feu 3d8|Aucune|Nulle|G (1,60 m au garrot)|Stable (12)|3 000
Hydre|Tout / Marais et cavernes|Peu commune|Solitaire|Tous|Carnivore|Semi (2)|B|Neutre|1|5|9|5à12|15 à 9|5 à 12|1d8 par tête|Aucune|Les têtes repoussent|Nulle|E (6 m)|Stable (12)|2 000
Griffon|Tempéré / Falaises|Peu commune|Troupeau|Jour|Carnivore|Semi (2)|C|Neutre|2d6|3|12, Vol 30 (C)|7|13|3|1d4/1d4/2d8|Aucune|Aucune|Nulle|G (2,50 m)|Stable (12)|650
Hippogriffe|Tempéré / Collines et falaises|Peu commune|Troupeau|Jour|Omnivore|Semi (3)|Néant|Neutre|2d8|5|18, Vol 36 (C)|3+3|17|3|1d6/1d6/1d10|Piqué|Aucune|Nulle|G (2,70 m)|Moyen (9)|175
Pégase|Tempéré / Montagnes|Très rare|Troupeau|Jour|Herbivore|Moyenne (9)|Néant|Chaotique bon|1d10|6|24, Vol 48 (C)|4|17|3|1d8/1d8/1d3|Aucune|Aucune|Nulle|G (2,50 m)|Stable (11)|270
Licorne|Tempéré / Forêts|Rare|Solitaire|Tous|Herbivore|Moyenne (10)|X|Chaotique bon|1d6|2|24|4+4|17|3|1d6/1d6/1d12|Charge, corne +2|Immunisée contre le poison et le charme|Nulle|G (2,40 m)|Élite (14)|650
Sphinx|Tropical / Déserts|Très rare|Solitaire|Jour|Carnivore|Géniale (17)|U+V|Neutre|1|-1|18, Vol 30 (E)|11|9|2|3d6/3d6|Rugissement, énigmes|Aucune|30%|G (3,60 m)|Champion (16)|7 000
Phénix|Tout / Montagnes|Très rare|Solitaire|Jour|Aucun|Exceptionnelle (16)|Néant|Neutre bon|1|-3|9, Vol 39 (B)|20|3|2|2d6/1d8|Flammes, renaît de ses cendres|Armes +3 pour toucher|50%|G (6 m d'envergure)|Fanatique (18)|18 000
Oiseau-roc|Tropical / Montagnes|Rare|Couple|Jour|Carnivore|Animale (1)|C|Neutre|1d2|4|3, Vol 30 (E)|18|5|2|3d6/4d6|Emporte ses proies|Aucune|Nulle|Gig. (18 m d'envergure)|Stable (12)|11 000
Dragon rouge|Tout / Montagnes et volcans|Rare|Solitaire|Tous|Carnivore|Exceptionnelle (15)|Hx3+S+T|Chaotique mauvais|1|-2|9, Vol 30 (C)|16|5|3|1d10/1d10/3d10|Souffle de feu, sorts, terreur|Insensible au feu|40%|Gig. (15 m)|Fanatique (17)|17 000
Dragon noir|Tropical / Marais|Rare|Solitaire|Tous|Carnivore|Moyenne (10)|Hx2|Chaotique mauvais|1|0|12, Vol 30 (C), Ng 12|13|7|3|1d6/1d6/3d6|Souffle d'acide|Insensible à l'acide|20%|Gig. (12 m)|Fanatique (17)|11 000
Dragon vert|Tempéré / Forêts|Rare|Solitaire|Tous|Carnivore|Très (12)|H+Q|Loyal mauvais|1|-1|9, Vol 30 (C), Ng 9|14|7|3|1d8/1d8/2d10|Souffle de chlore|Insensible au poison|25%|Gig. (13 m)|Fanatique (17)|12 000
Dragon bleu|Tropical / Déserts|Rare|Solitaire|Tous|Carnivore|Haute (14)|H+S|Loyal mauvais|1|-2|9, Vol 30 (C), Fs 4|15+2|5|3|1d8/1d8/3d8|Souffle de foudre|Insensible à l'électricité|30%|Gig. (14 m)|Fanatique (17)|14 000
Dragon blanc|Arctique / Glaciers|Rare|Solitaire|Tous|Carnivore|Faible (7)|Ex2+O|Chaotique mauvais|1|1|12, Vol 36 (C), Ng 12|11|9|3|1d6/1d6/2d8|Souffle de givre|Insensible au froid|15%|Gig. (10 m)|Fanatique (17)|8 000
Dragon d'or|Tout / Montagnes et palais|Très rare|Solitaire|Tous|Spécial|Supra-géniale (19)|Hx3+R+S+T|Loyal bon|1|-4|12, Vol 40 (C), Ng 12|18|3|3|1d10/1d10/6d6|Souffle de feu ou de gaz, sorts|Insensible au feu|50%|Gig. (18 m)|Sans peur (19)|20 000
Dragon d'argent|Tempéré / Montagnes|Très rare|Solitaire|Tous|Spécial|Géniale (17)|Hx2+T|Loyal bon|1|-3|9, Vol 30 (C)|17|3|3|1d8/1d8/5d6|Souffle de froid ou paralysant|Insensible au froid|45%|Gig. (16 m)|Sans peur (19)|17 000
Dragon de bronze|Tempéré / Côtes|Très rare|Solitaire|Tous|Spécial|Exceptionnelle (16)|H+S+T|Loyal bon|1|-2|9, Vol 30 (C), Ng 12|15+1|5|3|1d8/1d8/4d6|Souffle de foudre ou répulsif|Insensible à l'électricité|40%|Gig. (14 m)|Fanatique (18)|14 000
Vouivre|Tempéré / Sources et ruines|Rare|Solitaire|Nuit|Carnivore|Moyenne (9)|E+Z|Neutre mauvais|1|3|6, Vol 24 (E)|8+2|13|2|2d8/1d6|Escarboucle aveuglante, dard venimeux|Aucune|10%|G (9 m)|Élite (14)|3 000
Guivre|Tempéré / Collines|Peu commune|Couple|Tous|Carnivore|Faible (6)|E|Neutre mauvais|1d2|3|6, Vol 24 (E)|7+7|13|2|2d8/1d6|Dard venimeux|Aucune|Nulle|G (11 m)|Élite (14)|1 800
Tarasque|Tempéré / Fleuves du Midi|Unique|Solitaire|Tous|Carnivore|Faible (5)|Néant|Neutre|1|-3|9, Ng 9|20|3|3|2d10/2d10/5d10|Avale ses proies|Carapace, régénération|60%|Gig. (20 m)|Sans peur (20)|24 000
Graoully|Tempéré / Villes en ruines|Unique|Solitaire|Nuit|Carnivore|Faible (7)|Hx2|Chaotique mauvais|1|-1|9, Vol 24 (D)|17|3|3|1d10/1d10/3d8|Souffle pestilentiel|Insensible au poison|30%|Gig. (15 m)|Fanatique (17)|15 000
Drac|Tempéré / Rivières|Rare|Solitaire|Nuit|Carnivore|Très (11)|C+Q|Chaotique neutre|1|4|12, Ng 18|6|15|2|1d6/1d6|Entraîne sous l'eau|Invisible sous l'eau|25%|M (1,50 m)|Moyen (10)|650
Bête du Gévaudan|Tempéré / Montagnes et forêts|Unique|Solitaire|Crépuscule|Carnivore|Semi (4)|Néant|Neutre mauvais|1|3|18|9+3|11|3|1d6/1d6/2d8|Bond|Échappe aux battues|Nulle|G (1,80 m)|Fanatique (17)|3 000
Dahu|Tempéré / Pentes montagneuses|Rare|Troupeau|Crépuscule|Herbivore|Animale (1)|Néant|Neutre|1d6|7|15 (à flanc)|1|19|1|1d4|Aucune|Ne tourne que dans un sens|Nulle|P (70 cm)|Instable (5)|15
Lou Carcolh|Tempéré / Collines de Gascogne|Unique|Solitaire|Tous|Carnivore|Semi (2)|C|Neutre|1|2|3|12|9|6|1d6 par tentacule|Tentacules gluants|Coquille|Nulle|Gig. (coquille de 8 m)|Stable (12)|4 000
Lébérou|Tempéré / Campagnes du Périgord|Rare|Solitaire|Nuit|Carnivore|Moyenne (9)|B|Chaotique mauvais|1|5|15|4+3|17|1|2d4|Aucune|Touché seulement par l'argent|Nulle|M (1,80 m)|Moyen (10)|420
Ankou|Tempéré / Landes bretonnes|Unique|Solitaire|Nuit|Aucun|Haute (14)|Néant|Neutre|1|-2|12|14|7|1|2d10 (faux)|Toucher mortel|Armes +2 pour toucher|40%|M (2 m)|Sans peur (20)|12 000
Lavandière de nuit|Tempéré / Lavoirs et ruisseaux|Rare|Bande|Nuit|Aucun|Moyenne (9)|Néant|Chaotique mauvais|1d3|4|9|5|15|1|1d8|Tord le voyageur comme un drap|Armes +1 pour toucher|Nulle|M (1,60 m)|Élite (13)|650
Bête faramine|Tempéré / Bocages|Très rare|Solitaire|Nuit|Carnivore|Semi (4)|Néant|Neutre mauvais|1|4|15|8|13|2|2d6/1d8|Cri qui glace le sang|Aucune|Nulle|G (2 m)|Élite (14)|975
Coquecigrue|Tempéré / Marais brumeux|Très rare|Solitaire|Crépuscule|Omnivore|Semi (3)|Néant|Chaotique neutre|1|6|6, Vol 18 (D)|3+3|17|1|1d6|Caquet absurde (confusion)|Aucune|Nulle|M (1,20 m)|Moyen (8)|175
Mélusine|Tempéré / Sources et châteaux|Unique|Solitaire|Tous|Omnivore|Géniale (18)|Hx2|Neutre|1|0|12, Vol 24 (C), Ng 18|12|9|1|2d8|Sorts, malédiction|Change de forme|40%|G (queue de serpent)|Champion (16)|7 000
Loup-garou|Tempéré / Forêts|Peu commune|Meute|Nuit|Carnivore|Moyenne (9)|B|Chaotique mauvais|1d6|5|12|4+3|17|1|2d4|Lycanthropie|Armes d'argent ou magiques pour toucher|Nulle|M (1,80 m)|Stable (12)|420
Ours-garou|Arctique / Forêts|Rare|Solitaire|Tous|Omnivore|Moyenne (10)|R+T|Chaotique bon|1|2|9|7+3|13|3|1d3/1d3/2d4|Étreinte 2d8|Armes d'argent ou magiques pour toucher|Nulle|G (2,70 m)|Stable (12)|1 400
Sanglier-garou|Tempéré / Forêts|Rare|Bande|Tous|Omnivore|Moyenne (8)|B+S|Neutre|1d4|4|12|5+2|15|1|2d6|Lycanthropie|Armes d'argent ou magiques pour toucher|Nulle|M (1,60 m)|Moyen (10)|650
Rat-garou|Tempéré / Villes et égouts|Peu commune|Bande|Nuit|Carnivore|Très (11)|C|Loyal mauvais|4d4|6|12|3+1|17|1|1d8 ou par arme|Surprise, lycanthropie|Armes d'argent ou magiques pour toucher|Nulle|P (1,20 m)|Moyen (9)|270
Tigre-garou|Tropical / Jungles|Rare|Solitaire|Tous|Carnivore|Moyenne (10)|D+Q|Neutre|1d4|3|12|6+2|15|3|1d4/1d4/1d12|Griffes arrière 1d4/1d4|Armes d'argent ou magiques pour toucher|Nulle|G (2,40 m)|Stable (12)|975
Goule|Tout / Cimetières|Commune|Bande|Nuit|Chair morte|Faible (6)|B|Chaotique mauvais|2d12|6|9|2|19|3|1d3/1d3/1d6|Paralysie|Immunisée contre sommeil et charme|Nulle|M (1,70 m)|Stable (12)|175
Blême|Tout / Cryptes|Peu commune|Bande|Nuit|Chair morte|Moyenne (9)|B+T|Chaotique mauvais|1d6|4|15|4|17|3|1d4/1d4/1d8|Paralysie, puanteur|Immunisé contre sommeil et charme|Nulle|M (1,70 m)|Stable (12)|650
Squelette|Tout / Ruines et tombeaux|Commune|Bande|Tous|Aucun|Non (0)|Néant|Neutre|3d10|7|12|1|19|1|1d6 ou par arme|Aucune|Demi-dégâts des armes tranchantes|Nulle|M (1,80 m)|Sans peur (20)|65
Zombi|Tout / Cimetières|Commune|Bande|Tous|Aucun|Non (0)|Néant|Neutre|3d8|8|6|2|19|1|1d8|Aucune|Immunisé contre sommeil et charme|Nulle|M (1,80 m)|Sans peur (20)|65
Moine squelette|Tout / Abbayes en ruines|Rare|Bande|Nuit|Aucun|Faible (5)|Néant|Loyal mauvais|2d6|5|12|3|17|1|1d8 (bâton)|Chant funèbre|Immunisé contre sommeil et charme|Nulle|M (1,80 m)|Sans peur (20)|175
Pendu|Tempéré / Gibets et carrefours|Rare|Solitaire|Nuit|Aucun|Faible (5)|Q|Chaotique mauvais|1|7|6|4|17|1|1d6|Corde étrangleuse|Immunisé contre sommeil et charme|Nulle|M (1,70 m)|Sans peur (20)|175
Momie|Tropical / Tombeaux|Rare|Solitaire|Nuit|Aucun|Faible (6)|D|Loyal mauvais|1d4|3|6|6+3|13|1|1d12|Terreur, pourriture|Armes magiques pour toucher|Nulle|M (1,80 m)|Élite (14)|3 000
Liche|Tout / Tours en ruines|Très rare|Solitaire|Nuit|Aucun|Supra-géniale (19)|A|Neutre mauvais|1|0|6|18|5|1|1d10|Toucher paralysant, sorts|Armes +1 pour toucher|20%|M (1,80 m)|Champion (16)|12 000
Vampire|Tout / Châteaux|Rare|Solitaire|Nuit|Sang|Exceptionnelle (15)|F|Chaotique mauvais|1|1|12, Vol 18 (C)|8+3|11|1|1d6+4|Absorption d'énergie, charme|Armes +1 pour toucher, régénération|Nulle|M (1,80 m)|Champion (16)|4 000
Spectre|Tout / Ruines désolées|Rare|Solitaire|Nuit|Aucun|Haute (13)|Q+X|Loyal mauvais|1d6|2|15, Vol 30 (B)|7+3|13|1|1d8|Absorption d'énergie|Armes magiques pour toucher|15%|M (1,80 m)|Champion (15)|3 000
Fantôme|Tout / Demeures hantées|Rare|Solitaire|Nuit|Aucun|Haute (14)|E+S|Loyal mauvais|1|0 ou 8|9|10|11|1|Vieillissement|Terreur, possession|Armes d'argent ou magiques pour toucher|Nulle|M (1,80 m)|Sans peur (19)|7 000
Âme-en-peine|Tout / Marais et landes|Peu commune|Bande|Nuit|Aucun|Moyenne (9)|E|Loyal mauvais|2d6|4|12, Vol 24 (B)|5+3|15|1|1d6|Absorption d'énergie|Armes d'argent ou magiques pour toucher|Nulle|M (1,80 m)|Élite (14)|2 000
Nécrophage|Tout / Tertres funéraires|Peu commune|Bande|Nuit|Aucun|Moyenne (10)|B|Loyal mauvais|2d8|5|12|4+3|15|1|1d4|Absorption d'énergie|Armes d'argent ou magiques pour toucher|Nulle|M (1,80 m)|Élite (14)|1 400
Ombre|Tout / Ruines|Rare|Bande|Nuit|Aucun|Faible (6)|F|Chaotique mauvais|2d10|7|12|3+3|17|1|1d4+1|Absorption de force|Armes magiques pour toucher|Nulle|M (1,80 m)|Sans peur (20)|420
Dame blanche|Tempéré / Routes et carrefours|Rare|Solitaire|Nuit|Aucun|Haute (13)|Néant|Neutre mauvais|1|0|15|7|13|1|Spécial|Cri lugubre|Armes d'argent ou magiques pour toucher|50%|M (1,70 m)|Sans peur (19)|3 000
Cavalier sans tête|Tempéré / Forêts|Très rare|Solitaire|Nuit|Aucun|Moyenne (10)|Q+U|Chaotique mauvais|1|2|18|9+4|11|2|1d10/par arme|Terreur|Immunisé contre sommeil et charme|25%|G (avec sa monture)|Fanatique (17)|4 000
Revenant|Tout / Partout|Très rare|Solitaire|Tous|Aucun|Haute (13)|Néant|Neutre|1|10|9|8|13|1|2d8|Étranglement|Régénération|Nulle|M (1,80 m)|Sans peur (20)|2 000
Banshie|Tempéré / Landes et tourbières|Très rare|Solitaire|Nuit|Aucun|Exceptionnelle (15)|D|Chaotique mauvais|1|0|15|7|13|1|1d8|Hurlement mortel|Armes +1 pour toucher|50%|M (1,80 m)|Fanatique (17)|3 000
Feu follet|Tempéré / Marais|Rare|Solitaire|Nuit|Spécial|Exceptionnelle (15)|Z|Chaotique mauvais|1d3|-8|Vol 18 (A)|9|11|1|2d8|Décharge électrique|Presque insensible aux sorts|Nulle|P (30 cm)|Élite (14)|3 000
Élémentaire de feu|Plan du Feu|Rare|Solitaire|Tous|Spécial|Faible (6)|Néant|Neutre|1|2|12|8à16|13 à 5|1|3d8|Enflamme ce qu'il touche|Armes +2 pour toucher|Nulle|G (3,60 m)|Champion (15)|3 000
Élémentaire d'eau|Plan de l'Eau|Rare|Solitaire|Tous|Spécial|Faible (6)|Néant|Neutre|1|2|6, Ng 18|12|9|1|5d6|Retourne les navires|Armes +2 pour toucher|Nulle|G (3,60 m)|Champion (15)|5 000
Élémentaire d'air|Plan de l'Air|Rare|Solitaire|Tous|Spécial|Faible (6)|Néant|Neutre|1|2|Vol 36 (A)|16|5|1|2d10|Tourbillon|Armes +2 pour toucher|Nulle|G (3,60 m)|Champion (15)|8 000
Élémentaire de terre|Plan de la Terre|Rare|Solitaire|Tous|Spécial|Faible (6)|Néant|Neutre|1|2|6|8à16|13 à 5|1|4d8|Renverse les murailles|Armes +2 pour toucher|Nulle|G (3,60 m)|Champion (15)|4 000
Djinn|Plan de l'Air|Très rare|Solitaire|Tous|Omnivore|Haute (14)|Néant|Chaotique bon|1|4|9, Vol 24 (A)|7+3|13|1|2d8|Tourbillon, vœux|Aucune|Nulle|G (3,20 m)|Élite (14)|3 000
Éfrit|Plan du Feu|Très rare|Solitaire|Tous|Omnivore|Très (12)|Néant|Loyal mauvais|1|2|9, Vol 24 (B)|10|11|1|3d8|Mur de feu, illusions|Insensible au feu|Nulle|G (3,60 m)|Élite (14)|4 000
Salamandre|Plan du Feu|Rare|Bande|Tous|Spécial|Moyenne (10)|F|Chaotique mauvais|2d4|5 / 3|9|7+7|13|2|1d6/2d6|Chaleur 1d6|Armes +1 pour toucher|Nulle|M (2 m)|Élite (13)|2 000
Gargouille|Tout / Ruines et cathédrales|Peu commune|Bande|Tous|Carnivore|Faible (6)|C|Chaotique mauvais|1d6|5|9, Vol 15 (C)|4+4|15|4|1d3/1d3/1d6/1d4|Aucune|Armes +1 pour toucher|Nulle|M (1,80 m)|Stable (11)|420
Golem de chair|Tout|Rare|Solitaire|Tous|Aucun|Non (0)|Néant|Neutre|1|9|8|9|11|2|2d8/2d8|Aucune|Armes magiques pour toucher|Nulle|G (2,30 m)|Sans peur (20)|2 000
Golem d'argile|Tout|Rare|Solitaire|Tous|Aucun|Non (0)|Néant|Neutre|1|7|7|11|9|1|3d10|Blessures qui ne guérissent pas|Armes contondantes magiques seulement|Nulle|G (2,40 m)|Sans peur (20)|3 000
Golem de pierre|Tout|Rare|Solitaire|Tous|Aucun|Non (0)|Néant|Neutre|1|5|6|14|7|1|3d8|Lenteur|Armes +2 pour toucher|Nulle|G (2,70 m)|Sans peur (20)|8 000
Golem de fer|Tout|Très rare|Solitaire|Tous|Aucun|Non (0)|Néant|Neutre|1|3|6|18|3|1|4d10|Souffle empoisonné|Armes +3 pour toucher|Nulle|G (3,60 m)|Sans peur (20)|13 000
Homoncule|Tout|Rare|Solitaire|Tous|Carnivore|Moyenne (10)|Néant|Chaotique mauvais|1|6|6, Vol 18 (B)|2|19|1|1d3|Morsure soporifique|Aucune|Nulle|P (45 cm)|Stable (11)|270
Diablotin|Plans inférieurs|Rare|Solitaire|Tous|Carnivore|Moyenne (10)|O|Loyal mauvais|1|2|6, Vol 18 (A)|2+2|19|1|1d4|Queue venimeuse|Armes d'argent ou magiques, régénération|25%|P (60 cm)|Moyen (10)|1 400
Démon cornu|Abysses|Rare|Bande|Tous|Carnivore|Moyenne (10)|B|Chaotique mauvais|1d4|1|12|7+2|13|3|1d6/1d6/2d4|Terreur|Armes +1 pour toucher|30%|G (2,40 m)|Élite (14)|3 000
Diable barbu|Enfers|Rare|Bande|Tous|Carnivore|Moyenne (9)|Néant|Loyal mauvais|2d4|2|12|6+6|13|1|1d8 (coutille)|Barbe urticante|Armes +1 pour toucher|30%|M (1,80 m)|Élite (13)|2 000
Succube|Abysses|Rare|Solitaire|Tous|Spécial|Exceptionnelle (16)|I+Q|Chaotique mauvais|1|0|12, Vol 18 (C)|6|15|2|1d3/1d3|Baiser épuisant|Armes +1 pour toucher|70%|M (1,70 m)|Élite (13)|4 000
Molosse infernal|Plans inférieurs|Rare|Meute|Tous|Carnivore|Faible (6)|C|Loyal mauvais|2d4|4|12|6|15|1|1d10|Souffle de feu|Insensible au feu|Nulle|M (1,20 m au garrot)|Élite (13)|975
Chien noir|Tempéré / Landes|Rare|Solitaire|Nuit|Carnivore|Faible (5)|Néant|Neutre mauvais|1|5|15|4+4|15|1|2d6|Hurlement terrifiant|Armes d'argent pour toucher|Nulle|M (1,10 m au garrot)|Élite (14)|420
Barghest|Tempéré / Collines|Rare|Meute|Nuit|Carnivore|Haute (13)|C+R|Loyal mauvais|1d4|2|15|6+6|13|1|2d4|Change de forme|Armes +1 pour toucher|30%|G (2 m)|Élite (14)|2 000
Cerbère|Enfers|Unique|Solitaire|Tous|Carnivore|Faible (6)|Néant|Neutre mauvais|1|0|15|16|5|3|2d8/2d8/2d8|Souffle de feu|Jamais surpris|30%|E (4 m)|Fanatique (18)|12 000
Lamie|Tropical / Déserts et ruines|Rare|Solitaire|Nuit|Carnivore|Haute (13)|D|Chaotique mauvais|1|3|24|9|11|1|1d4 (dague)|Toucher qui ôte la sagesse, illusions|Aucune|Nulle|G (2,40 m)|Élite (13)|3 000
Naga des eaux|Tropical / Rivières|Rare|Solitaire|Jour|Carnivore|Très (11)|D|Neutre|1d3|5|9, Ng 18|7|13|1|1d4|Venin, sorts|Aucune|Nulle|G (4 m)|Stable (12)|1 400
Sorcière des marais|Tempéré / Marais|Rare|Solitaire|Nuit|Carnivore|Haute (13)|D+Q|Chaotique mauvais|1|4|12, Ng 12|5|15|2|1d6/1d6|Sorts, malédiction|Aucune|20%|M (1,70 m)|Élite (14)|975
Double maléfique|Tout / Villes|Rare|Bande|Tous|Carnivore|Très (12)|E|Neutre mauvais|1d6|5|9|4|17|1|1d12|Imitation, télépathie|Immunisé contre sommeil et charme|Nulle|M (1,80 m)|Élite (13)|420
Tisseuse d'ombre|Souterrains profonds|Très rare|Solitaire|Nuit|Carnivore|Très (12)|F+Q|Chaotique mauvais|1|3|12, Tl 15|9+2|11|1|2d6|Toiles d'ombre aveuglantes|Invisible dans le noir|25%|G (3 m)|Élite (14)|3 000
Brume vivante|Tempéré / Marais et vallées|Rare|Solitaire|Nuit|Spécial|Semi (2)|Néant|Neutre mauvais|1|4|6, Vol 6 (A)|6|15|1|1d6|Étouffement|Insensible aux armes non magiques|Nulle|G (6 m)|Sans peur (20)|975
Coffre mimique|Tout / Donjons|Rare|Solitaire|Tous|Carnivore|Moyenne (9)|Q|Neutre|1|7|3|7+2|13|1|3d4|Colle ses victimes|Camouflage|Nulle|M (1 m)|Stable (12)|975
Vase verte|Tout / Souterrains|Rare|Solitaire|Tous|Charognard|Non (0)|Néant|Neutre|1|9|0|1à3|20|0|Aucun|Dissout la chair en 1d4 rounds|Craint seulement le feu et le froid|Nulle|P (60 cm)|Sans peur (20)|65
Limon acide|Tout / Souterrains|Peu commune|Solitaire|Tous|Charognard|Non (0)|Q|Neutre|1|8|3|4+2|17|1|2d6|Acide|Se divise sous les armes tranchantes|Nulle|M (2 m de diamètre)|Sans peur (20)|420
Champignon hurleur|Tout / Souterrains|Commune|Colonie|Tous|Aucun|Non (0)|Néant|Neutre|2d4|7|1|3|17|0|Aucun|Hurlement qui attire les monstres|Aucune|Nulle|P à M|Sans peur (20)|35
Limace des tourbières|Tempéré / Tourbières|Peu commune|Solitaire|Tous|Omnivore|Non (0)|Néant|Neutre|1|8|3|11|9|1|1d12|Crachat d'acide 4d8|Insensible aux armes contondantes|Nulle|G (5 m)|Moyen (10)|2 000
Ver-de-roche|Montagnes / Souterrains|Peu commune|Solitaire|Tous|Minéraux|Non (0)|Q|Neutre|1d2|2|6, Fs 3|9|11|1|2d8|Avale ses proies|Aucune|Nulle|E (8 m)|Stable (11)|2 000
Crapaud des cavernes|Souterrains|Rare|Solitaire|Nuit|Carnivore|Animal|C|Neutre|2d4|7|6|2|19|1|1d8|Aucune|Aucune|Nulle|M|9|65
Crapaud géant|Tempéré / Marais|Commune|Bande|Nuit|Carnivore|Animale (1)|Néant|Neutre|1d12|6|6, bond 6|2+4|19|1|2d4|Bond|Aucune|Nulle|P (1 m)|Instable (6)|120
Grenouille géante|Tempéré / Étangs|Commune|Bande|Tous|Carnivore|Animale (1)|Néant|Neutre|5d8|7|3, Ng 9|1|19|1|1d3|Langue collante|Aucune|Nulle|P (60 cm)|Instable (6)|20
Sangsue géante|Tempéré / Marais|Commune|Nuée|Tous|Sang|Non (0)|Néant|Neutre|4d4|9|3, Ng 3|2à4|19|1|1d4|Succion 1d2 par round|Aucune|Nulle|P à M|Moyen (8)|65
Crocodile|Tropical / Rivières et marais|Commune|Bande|Jour|Carnivore|Animale (1)|Néant|Neutre|3d8|5|6, Ng 12|3|17|2|2d4/1d12|Aucune|Aucune|Nulle|G (3 m)|Moyen (9)|65
Crocodile géant|Tropical / Estuaires|Rare|Solitaire|Jour|Carnivore|Animale (1)|Néant|Neutre|1d4|4|6, Ng 12|7|13|2|3d6/2d10|Aucune|Aucune|Nulle|E (7 m)|Moyen (10)|975
Anguille électrique|Tropical / Rivières|Peu commune|Banc|Tous|Carnivore|Animale (1)|Néant|Neutre|1d4|9|Ng 12|2|19|1|1d3|Décharge 3d8|Aucune|Nulle|M (2 m)|Moyen (8)|120
Poisson-chat géant|Tempéré / Lacs|Peu commune|Solitaire|Nuit|Omnivore|Animale (1)|Néant|Neutre|1|7|Ng 18|7+2|13|1|3d4|Avale ses proies|Aucune|Nulle|G (4,50 m)|Moyen (9)|650
Castor géant|Tempéré / Rivières|Peu commune|Colonie|Jour|Herbivore|Faible (5)|Néant|Neutre|2d8|6|6, Ng 12|4|17|1|4d4|Aucune|Aucune|Nulle|M (1,80 m)|Moyen (8)|120
Vipère|Tout / Terres chaudes|Commune|Solitaire|Jour|Carnivore|Animale (1)|Néant|Neutre|1d4|6|15|2+1|19|1|1|Venin|Aucune|Nulle|P (80 cm)|Moyen (8)|175
Serpent géant|Tropical / Jungles|Peu commune|Solitaire|Jour|Carnivore|Animale (1)|Néant|Neutre|1d2|5|9|6+1|15|2|1d4/2d4|Constriction|Aucune|Nulle|G (9 m)|Moyen (9)|650
Serpent de mer|Océans|Rare|Solitaire|Tous|Carnivore|Faible (6)|Néant|Neutre|1|4|Ng 15|8à10|13|2|1d6/3d6|Étouffe les navires|Aucune|Nulle|Gig. (25 m)|Stable (12)|4 000
Kraken|Océans profonds|Très rare|Solitaire|Tous|Carnivore|Géniale (17)|G+R+S|Neutre mauvais|1|0|3, Ng 21|20|3|9|2d6 (×8)/5d4|Étreinte, encre|Aucune|Nulle|Gig. (35 m)|Fanatique (18)|22 000
Pieuvre géante|Océans tempérés|Peu commune|Solitaire|Nuit|Carnivore|Animale (1)|R|Neutre|1d3|7|3, Ng 12|8|13|7|1d4 (×6)/2d6|Constriction|Encre, camouflage|Nulle|G (6 m)|Stable (11)|975
Calmar géant|Océans|Rare|Solitaire|Tous|Carnivore|Semi (2)|Néant|Neutre|1|3|3, Ng 18|12|9|9|1d6 (×8)/5d4|Constriction|Encre|Nulle|Gig. (18 m)|Stable (12)|4 000
Requin|Océans|Commune|Banc|Tous|Carnivore|Non (0)|Néant|Neutre|3d4|6|Ng 24|3à8|17 à 13|1|2d4|Frénésie au goût du sang|Aucune|Nulle|M à G|Moyen (9)|270
Baleine|Océans|Peu commune|Banc|Tous|Plancton|Faible (5)|Néant|Neutre|1d8|6|Ng 18|19|3|1|3d8|Coup de queue|Aucune|Nulle|Gig. (25 m)|Moyen (8)|6 000
Dauphin|Océans|Commune|Banc|Jour|Carnivore|Très (11)|Néant|Loyal bon|2d10|5|Ng 30|2+2|19|1|2d4|Aucune|Aucune|Nulle|M (2,50 m)|Stable (12)|120
Tortue géante|Océans et côtes|Peu commune|Solitaire|Jour|Omnivore|Animale (1)|Néant|Neutre|1d3|2|1, Ng 9|10|11|1|4d4|Renverse les barques|Carapace|Nulle|E (5 m)|Moyen (10)|1 400
Loup|Tempéré / Forêts et plaines|Commune|Meute|Nuit|Carnivore|Semi (3)|Néant|Neutre|2d6|7|18|2+1|19|1|1d4+1|Aucune|Aucune|Nulle|P (1,20 m)|Moyen (9)|65
Loup sanguinaire|Tempéré / Forêts profondes|Peu commune|Meute|Nuit|Carnivore|Semi (4)|Néant|Neutre|2d4+1|6|18|3+3|17|1|2d4|Aucune|Aucune|Nulle|G (2 m)|Moyen (10)|120
Loup des neiges|Arctique / Toundra|Peu commune|Meute|Tous|Carnivore|Faible (5)|Néant|Neutre mauvais|2d4|5|18|5|15|1|2d4|Souffle glacé|Insensible au froid|Nulle|G (2,40 m)|Stable (12)|420
Chien de guerre|Tout / Villes et châteaux|Commune|Meute|Jour|Carnivore|Semi (3)|Néant|Neutre|2d4|6|12|2+2|19|1|2d4|Aucune|Aucune|Nulle|M (1,20 m)|Stable (11)|65
Chacal|Tropical / Déserts et savanes|Commune|Meute|Nuit|Charognard|Semi (2)|Néant|Neutre|1d6+1|7|12|1-1|20|1|1d2|Aucune|Aucune|Nulle|P (90 cm)|Faible (4)|7
Hyène|Tropical / Savanes|Commune|Meute|Nuit|Charognard|Semi (2)|Néant|Neutre|2d6|7|12|3|17|1|2d4|Aucune|Aucune|Nulle|M (1,50 m)|Moyen (8)|65
Ours brun|Tempéré / Forêts|Commune|Solitaire|Jour|Omnivore|Semi (2)|Néant|Neutre|1d4|6|12|5+5|15|3|1d6/1d6/1d8|Étreinte 2d6|Aucune|Nulle|G (2,70 m)|Moyen (9)|420
Ours des cavernes|Tempéré / Cavernes|Peu commune|Solitaire|Tous|Omnivore|Semi (2)|Néant|Neutre|1d2|5|12|6+6|13|3|1d8/1d8/1d12|Étreinte 2d8|Aucune|Nulle|G (3,60 m)|Stable (11)|650
Sanglier|Tempéré / Forêts|Commune|Harde|Tous|Omnivore|Semi (2)|Néant|Neutre|1d12|7|15|3+3|17|1|3d4|Combat jusqu'à -7 pv|Aucune|Nulle|M (1 m au garrot)|Moyen (10)|120
Sanglier géant|Tempéré / Forêts|Peu commune|Harde|Tous|Omnivore|Semi (2)|Néant|Neutre|2d4|6|12|7|13|1|3d6|Combat jusqu'à -11 pv|Aucune|Nulle|G (1,50 m au garrot)|Stable (11)|650
Cerf|Tempéré / Forêts|Commune|Harde|Jour|Herbivore|Animale (1)|Néant|Neutre|2d10|7|24|3|17|1 ou 2|2d4 ou 1d3/1d3|Aucune|Aucune|Nulle|G (1,40 m au garrot)|Instable (6)|65
Élan|Arctique / Forêts|Peu commune|Harde|Jour|Herbivore|Animale (1)|Néant|Neutre|1d6|7|18|4+2|17|1|2d6|Charge|Aucune|Nulle|G (2 m au garrot)|Moyen (8)|120
Cheval sauvage|Tempéré / Plaines|Commune|Troupeau|Jour|Herbivore|Animale (1)|Néant|Neutre|5d6|7|24|2|19|1|1d3|Aucune|Aucune|Nulle|G (1,50 m au garrot)|Instable (6)|35
Mammouth|Arctique / Toundra|Peu commune|Troupeau|Jour|Herbivore|Animale (1)|Néant|Neutre|1d12|5|12|13|7|5|3d6/3d6/2d8/2d6/2d6|Piétinement|Aucune|Nulle|E (4 m au garrot)|Moyen (8)|2 000
Rhinocéros laineux|Arctique / Toundra|Peu commune|Troupeau|Jour|Herbivore|Animale (1)|Néant|Neutre|1d4|5|12|10|11|1|2d12|Charge|Aucune|Nulle|G (2 m au garrot)|Moyen (9)|1 400
Lion|Tropical / Savanes|Commune|Troupe|Jour|Carnivore|Animale (1)|Néant|Neutre|1d8|5|12|5+2|15|3|1d4/1d4/1d10|Griffes arrière 1d6/1d6|Rarement surpris|Nulle|G (2,70 m)|Moyen (10)|175
Tigre|Tropical / Jungles|Peu commune|Solitaire|Nuit|Carnivore|Animale (1)|Néant|Neutre|1d3|6|12|5+5|15|3|1d4/1d4/1d10|Griffes arrière 2d4|Surprise|Nulle|G (3 m)|Moyen (10)|420
Panthère|Tropical / Jungles|Peu commune|Solitaire|Nuit|Carnivore|Animale (1)|Néant|Neutre|1d2|6|15|3+2|17|3|1d3/1d3/1d6|Bond|Surprise|Nulle|M (2 m)|Moyen (9)|175
Lynx|Arctique / Forêts|Peu commune|Solitaire|Nuit|Carnivore|Semi (2)|Néant|Neutre|1d4|6|12|2+2|19|3|1d2/1d2/1d4|Aucune|Se cache dans les arbres|Nulle|M (1,20 m)|Moyen (8)|65
Babouin|Tropical / Forêts|Commune|Troupe|Jour|Herbivore|Animale (1)|Néant|Neutre|4d6|7|12|1+1|19|1|1d4|Aucune|Aucune|Nulle|P (1 m)|Instable (7)|20
Belette géante|Tempéré / Forêts|Peu commune|Famille|Nuit|Carnivore|Animale (1)|Néant|Neutre|1d6|6|15|3+3|17|1|2d4|Saigne sa proie|Aucune|Nulle|M (2,40 m)|Moyen (8)|175
Blaireau géant|Tempéré / Collines|Peu commune|Famille|Nuit|Omnivore|Animale (1)|Néant|Neutre|1d4|4|6, Fs 3|3|17|3|1d3/1d3/1d6|Aucune|Aucune|Nulle|M (1,20 m)|Moyen (8)|65
Taupe géante|Tempéré / Prairies|Rare|Solitaire|Nuit|Carnivore|Animale (1)|Néant|Neutre|1d2|6|3, Fs 6|4|17|2|1d6/1d6|Sort de terre par surprise|Aucune|Nulle|M (1,80 m)|Moyen (8)|175
Hérisson de fer|Tempéré / Forêts|Rare|Famille|Nuit|Omnivore|Animale (1)|Néant|Neutre|1d4|2|6|1+1|19|1|1d4|Piquants 1d6|Se roule en boule (AC -2)|Nulle|P (60 cm)|Moyen (9)|35
Aigle géant|Tempéré / Montagnes|Peu commune|Couple|Jour|Carnivore|Moyenne (8)|Néant|Neutre|1d6|7|3, Vol 48 (D)|4|17|3|1d6/1d6/2d6|Piqué|Rarement surpris|Nulle|G (6 m d'envergure)|Moyen (10)|175
Hibou géant|Tempéré / Forêts|Rare|Couple|Nuit|Carnivore|Très (11)|Néant|Neutre|1d4|6|3, Vol 18 (E)|4|17|3|2d4/2d4/1d4+1|Surprise|Vol silencieux|Nulle|G (6 m d'envergure)|Moyen (8)|175
Corbeau géant|Tempéré / Forêts et ruines|Peu commune|Nuée|Jour|Charognard|Semi (2)|Néant|Neutre|2d6|6|1, Vol 27 (C)|1+1|19|1|1d4|Crève les yeux|Aucune|Nulle|P (1 m)|Moyen (8)|35
Corbeau de malheur|Tempéré / Cimetières|Rare|Nuée|Nuit|Charognard|Faible (7)|Néant|Neutre mauvais|2d6|7|1, Vol 24 (B)|1|19|1|1d3|Croassement de mauvais augure (-1 aux jets)|Aucune|Nulle|P (60 cm)|Moyen (8)|35
Vautour géant|Tropical / Déserts|Peu commune|Nuée|Jour|Charognard|Animale (1)|Néant|Neutre|1d10+2|7|3, Vol 24 (E)|2+2|19|1|1d4|Aucune|Aucune|Nulle|M (3 m d'envergure)|Instable (7)|65
Chauve-souris géante|Tout / Cavernes|Commune|Nuée|Nuit|Carnivore|Animale (1)|Néant|Neutre|1d10+4|8|3, Vol 18 (C)|2|19|1|1d4|Aucune|Vol erratique (AC 4 contre les projectiles)|Nulle|M (1,50 m d'envergure)|Moyen (8)|35
Chauve-souris vampire|Tropical / Cavernes|Peu commune|Nuée|Nuit|Sang|Animale (1)|Néant|Neutre|3d10|8|1, Vol 18 (B)|1à3pv|20|1|1|Absorption de sang 1d4|Vol erratique|Nulle|P (30 cm)|Instable (5)|7
Rat géant|Tout / Égouts et souterrains|Commune|Nuée|Nuit|Omnivore|Semi (2)|C|Neutre mauvais|4d10|7|12, Ng 6|2à4pv|20|1|1d3|Maladie|Aucune|Nulle|P (60 cm)|Instable (6)|15
Rat|Tout / Villes|Commune|Nuée|Nuit|Omnivore|Animale (1)|Néant|Neutre|5d10|8|12|2pv|20|1|1|Maladie|Aucune|Nulle|Mi (20 cm)|Faible (3)|1
Araignée géante|Tout / Forêts et souterrains|Peu commune|Colonie|Tous|Carnivore|Faible (5)|C|Chaotique mauvais|1d6|4|3, Tl 12|4+4|15|1|2d4|Venin|Toiles|Nulle|G (2,40 m)|Stable (11)|650
Araignée-loup|Tempéré / Forêts|Peu commune|Solitaire|Nuit|Carnivore|Animale (1)|Néant|Neutre|1d4|5|18|3|17|1|1d8|Venin, bond|Aucune|Nulle|M (1,20 m)|Moyen (8)|175
Scorpion géant|Tropical / Déserts|Peu commune|Solitaire|Tous|Carnivore|Non (0)|D|Neutre|1d4|3|12|5+5|15|3|1d10/1d10/1d4|Dard venimeux|Aucune|Nulle|M (1,50 m)|Stable (11)|650
Fourmi géante|Tempéré / Plaines|Commune|Colonie|Jour|Omnivore|Animale (1)|Q|Neutre|5d10|3|18|2|19|1|1d6|Aucune|Aucune|Nulle|P (60 cm)|Moyen (9)|35
Mille-pattes géant|Tout / Souterrains|Commune|Nuée|Tous|Carnivore|Non (0)|Néant|Neutre|2d12|9|15|2pv|20|1|Spécial|Venin paralysant|Aucune|Nulle|Mi (30 cm)|Instable (6)|35
Guêpe géante|Tempéré / Forêts|Peu commune|Essaim|Jour|Carnivore|Non (0)|Néant|Neutre|1d20|4|6, Vol 21 (B)|4|17|1|2d4|Dard paralysant|Aucune|Nulle|M (1,50 m)|Moyen (9)|270
Scarabée tonnerre|Tropical / Déserts|Peu commune|Colonie|Jour|Herbivore|Non (0)|Néant|Neutre|2d6|3|9|3+1|17|1|3d6|Claquement assourdissant|Aucune|Nulle|M (1,50 m)|Moyen (9)|120
Luciole géante|Tempéré / Marais|Peu commune|Essaim|Nuit|Herbivore|Non (0)|Néant|Neutre|3d6|4|3, Vol 18 (C)|1(3pv)|20|0|Aucun|Éclair aveuglant|Aucune|Nulle|P (50 cm)|Instable (5)|15
Mouche de cadavre|Tout / Champs de bataille|Commune|Nuée|Jour|Charognard|Non (0)|Néant|Neutre|2d10|8|3, Vol 24 (B)|1(2pv)|20|1|1d2|Pond ses larves dans les plaies|Aucune|Nulle|Mi (15 cm)|Faible (3)|7
Lézard des cendres|Volcans|Peu commune|Bande|Jour|Carnivore|Animale (1)|Néant|Neutre|2d4|4|9|4+1|17|1|1d8+2|Morsure brûlante|Insensible au feu|Nulle|M (2 m)|Moyen (9)|270
Yéti|Arctique / Sommets|Rare|Couple|Jour|Carnivore|Moyenne (8)|D|Neutre|1d4|6|15|4+4|15|2|1d6/1d6|Étreinte glacée 2d8|Insensible au froid|Nulle|G (2,70 m)|Élite (13)|420
Nain|Tempéré / Montagnes|Commune|Clan|Jour|Omnivore|Très (11)|M+Q|Loyal bon|4d10|4|6|1|19|1|Par arme|Aucune|Résiste à la magie et au poison|Nulle|P (1,30 m)|Élite (13)|35
Elfe des bois|Tempéré / Forêts|Peu commune|Clan|Tous|Omnivore|Haute (13)|N+Q|Chaotique bon|2d10|5|12|1+1|19|1|Par arme|+1 à l'arc|Immunisé contre le sommeil|Nulle|M (1,60 m)|Stable (12)|65
Elfe noir|Souterrains profonds|Rare|Clan|Nuit|Omnivore|Haute (14)|N+Q|Chaotique mauvais|3d6|4|12|2|19|1|Par arme|Sorts, flèches empoisonnées|Voit dans le noir|50%|M (1,50 m)|Élite (13)|420
Brigand|Tout / Routes et forêts|Commune|Bande|Tous|Omnivore|Moyenne (10)|M+Q|Chaotique neutre|4d10|7|12|1|19|1|Par arme|Aucune|Aucune|Nulle|M (1,75 m)|Moyen (9)|15
Pirate|Océans et côtes|Commune|Bande|Tous|Omnivore|Moyenne (10)|A|Chaotique mauvais|4d12|8|12|1|19|1|Par arme|Abordage|Aucune|Nulle|M (1,75 m)|Moyen (10)|15
Patrouille de soldats|Tout / Routes et frontières|Commune|Bande|Tous|Omnivore|Moyenne (10)|K|Loyal neutre|2d6+4|5|9|1|19|1|Par arme|Aucune|Aucune|Nulle|M (1,75 m)|Stable (11)|15
Chevalier errant|Tempéré / Routes|Peu commune|Solitaire|Jour|Omnivore|Moyenne (10)|L+M|Loyal bon|1|2|12|5|15|1|Par arme +1|Charge à la lance|Aucune|Nulle|M (1,80 m)|Élite (14)|270
Pèlerins|Tout / Routes|Commune|Bande|Jour|Omnivore|Moyenne (9)|K+M|Loyal bon|4d10-2|10|12|1à6pv|20|1|1d4 ou par arme|Aucune|Aucune|Nulle|M (1,70 m)|Instable (6)|7
Squelette des catacombes|Tout / Catacombes|Commune|Bande|Nuit|Aucun|Non (0)|Néant|Loyal mauvais|2d10|6|12|1+1|19|1|1d8 (épée rouillée)|Aucune|Demi-dégâts des armes tranchantes|Nulle|M (1,80 m)|Sans peur (20)|65
"""

# Encounter tables: region -> terrains. A terrain is (name, die type as the editor's five-character
# field holds it, entries (key, encounter), hour row). The entries are padded with empty rows up to
# one per possible total of the die type, as the editor stores a grid whose keys use ranges.
# Hour row: hour die, then the thresholds of 7-10 h, 11-14 h, 15-18 h, 19-22 h, 23-2 h, 3-6 h;
# an empty threshold means no encounter in that period. Each terrain gives, on average, between
# half an encounter and two encounters a day (the check below holds every terrain to it).
REGIONS = [
    ("Plaine", [
        ("Herbes", "1d6  ", [
            ("1-2", "Orque"),
            ("3", "$1d4$Gobelin[1-3]$Hobgobelin[4]"),
            ("4", "Loup"),
            ("5", "#Plaine@Marais"),
            ("6", "Cheval sauvage"),
        ], ["1d6", "2", "2", "1", "", "", "1"]),
        ("Marais", "1d6  ", [
            ("1-2", "Sangsue géante"),
            ("3", "Crocodile"),
            ("4", "$1d6$Feu follet[1]$Homme-lézard[2-4]$Crapaud géant[5-6]"),
            ("5", "Homme-crapaud"),
            ("6", "$1d8$Hydre[1-2]$Dragon noir[3]$Grenouille géante[4-8]"),
        ], ["1d6", "1", "1", "1", "2", "3", "2"]),
        ("Bocage", "2d6  ", [
            ("2", "Bête faramine"),
            ("3", "Loup-garou"),
            ("4", "Brigand"),
            ("5", "Chien de guerre"),
            ("6", "Sanglier"),
            ("7", "Pèlerins"),
            ("8", "Patrouille de soldats"),
            ("9", "#Plaine@Herbes"),
            ("10", "Farfadet"),
            ("11", "Corbeau de malheur"),
            ("12", "Dame blanche"),
        ], ["1d10", "3", "3", "3", "2", "1", "1"]),
    ]),
    ("Montagnes", [
        ("Cols", "1d8  ", [
            ("1", "Nain"),
            ("2", "Orque noir"),
            ("3-4", "$2d4$Ogre[2-4]$Troll[5-6]$Ogre mage[7-8]"),
            ("5", "Aigle géant"),
            ("6", "#Montagnes@Cavernes"),
            ("7", "Géant des collines"),
            ("8", "Griffon"),
        ], ["1d8", "2", "1", "2", "2", "", "1"]),
        ("Cavernes", "1d20 ", [
            ("1-3", "Chauve-souris géante"),
            ("4-5", "Kobold"),
            ("6", "Gobelin"),
            ("7", "Gobelours"),
            ("8", "Araignée géante"),
            ("9", "Crapaud des cavernes"),
            ("10", "Champignon hurleur"),
            ("11", "Vase verte"),
            ("12", "Rat géant"),
            ("13", "Mille-pattes géant"),
            ("14", "Ours des cavernes"),
            ("15", "Homme des cavernes"),
            ("16", "Limon acide"),
            ("17", "Coffre mimique"),
            ("18", "Ver-de-roche"),
            ("19", "Basilic"),
            ("20", "$1d6$Dragon rouge[1]$Tisseuse d'ombre[2-3]$Minotaure[4-6]"),
        ], ["2d6", "4", "4", "4", "4", "4", "4"]),
        ("Sommets", "1d10 ", [
            ("1-2", "Yéti"),
            ("3", "Troll des neiges"),
            ("4", "Loup des neiges"),
            ("5", "Géant du givre"),
            ("6", "#Montagnes@Cols"),
            ("7", "Oiseau-roc"),
            ("8", "Dragon blanc"),
            ("9", "Géant des nuages"),
            ("10", "Pégase"),
        ], ["1d12", "1", "2", "1", "1", "", "1"]),
    ]),
    ("Forêt de Brocéliande", [
        ("Clairières", "1d12 ", [
            ("1", "Licorne"),
            ("2", "Fée"),
            ("3", "Lutin"),
            ("4-5", "Centaure"),
            ("6", "Dryade"),
            ("7", "Satyre"),
            ("8", "Cerf"),
            ("9", "#Forêt de Brocéliande@Sous-bois"),
            ("10", "Korrigan"),
            ("11", "Chevalier errant"),
            ("12", "$1d10$Dragon vert[1]$Griffon[2-4]$Hippogriffe[5-10]"),
        ], ["1d6", "2", "1", "1", "2", "3", "2"]),
        ("Sous-bois", "2d6  ", [
            ("2", "Cavalier sans tête"),
            ("3", "Araignée géante"),
            ("4", "Loup sanguinaire"),
            ("5", "Ours brun"),
            ("6", "Loup"),
            ("7", "Sanglier"),
            ("8", "Gnome des bois"),
            ("9", "Elfe des bois"),
            ("10", "Belette géante"),
            ("11", "Troll"),
            ("12", "Sorcière des marais"),
        ], ["1d8", "1", "1", "2", "3", "4", "2"]),
        ("Lac", "1d6  ", [
            ("1", "Nixe"),
            ("2", "Ondine"),
            ("3", "Poisson-chat géant"),
            ("4", "#Plaine@Marais"),
            ("5", "Castor géant"),
            ("6", "Kelpie"),
        ], ["1d6", "1", "1", "1", "2", "1", ""]),
    ]),
    ("Côte d'Armor", [
        ("Grèves", "1d8  ", [
            ("1-2", "Pirate"),
            ("3", "Selkie"),
            ("4", "Harpie"),
            ("5", "Tortue géante"),
            ("6", "$1d6$Homme-poisson[1-4]$Triton[5-6]"),
            ("7", "#Côte d'Armor@Récifs"),
            ("8", "Dragon de bronze"),
        ], ["1d8", "2", "2", "1", "1", "1", "1"]),
        ("Récifs", "2d6  ", [
            ("2", "Kraken"),
            ("3", "Serpent de mer"),
            ("4", "Pieuvre géante"),
            ("5", "Requin"),
            ("6", "Sirène"),
            ("7", "Dauphin"),
            ("8", "Homme-poisson"),
            ("9", "$1d4$Calmar géant[1-3]$Baleine[4]"),
            ("10", "Méduse géante"),
            ("11", "Triton"),
            ("12", "Géant des tempêtes"),
        ], ["1d6", "1", "1", "1", "1", "1", "1"]),
        ("Haute mer", "1d10 ", [
            ("1-2", "Baleine"),
            ("3", "Requin"),
            ("4", "Pieuvre géante"),
            ("5", "Calmar géant"),
            ("6", "Serpent de mer"),
            ("7", "Pirate"),
            ("8", "#Côte d'Armor@Récifs"),
            ("9", "Tortue géante"),
            ("10", "Kraken"),
        ], ["1d12", "1", "1", "1", "1", "1", "1"]),
    ]),
    ("Landes de l'Ankou", [
        ("Tourbières", "1d10 ", [
            ("1", "Feu follet"),
            ("2", "Limace des tourbières"),
            ("3", "Banshie"),
            ("4", "Âme-en-peine"),
            ("5", "Brume vivante"),
            ("6", "Coquecigrue"),
            ("7-8", "#Plaine@Marais"),
            ("9", "Sorcière des marais"),
            ("10", "Lavandière de nuit"),
        ], ["1d6", "1", "1", "1", "2", "2", "1"]),
        ("Dolmens", "1d6  ", [
            ("1", "Korrigan"),
            ("2", "Chien noir"),
            ("3", "Ankou"),
            ("4", "Barghest"),
            ("5", "Nécrophage"),
            ("6", "$1d8$Lutin[1-5]$Fée[6-7]$Korrigan[8]"),
        ], ["1d8", "1", "1", "1", "2", "2", "1"]),
        ("Cimetière", "1d12 ", [
            ("1-2", "Squelette"),
            ("3-4", "Zombi"),
            ("5", "Goule"),
            ("6", "Blême"),
            ("7", "Spectre"),
            ("8", "Fantôme"),
            ("9", "Corbeau de malheur"),
            ("10", "Revenant"),
            ("11", "Pendu"),
            ("12", "$1d20$Vampire[1-2]$Liche[3]$Ombre[4-20]"),
        ], ["1d10", "1", "1", "1", "3", "4", "2"]),
    ]),
    ("Vallée du Rhône", [
        ("Garrigue", "1d8  ", [
            ("1", "Vipère"),
            ("2", "Lou Carcolh"),
            ("3", "Sanglier"),
            ("4", "Brigand"),
            ("5", "Loup"),
            ("6", "Lébérou"),
            ("7", "Guivre"),
            ("8", "$1d6$Chevalier errant[1-2]$Pèlerins[3-6]"),
        ], ["1d8", "2", "1", "1", "2", "1", "1"]),
        ("Ruines romaines", "1d20 ", [
            ("1-2", "Rat géant"),
            ("3-4", "Vipère"),
            ("5", "Gargouille"),
            ("6", "Gorgone"),
            ("7", "Ombre"),
            ("8", "Squelette"),
            ("9", "Fantôme"),
            ("10", "Minotaure"),
            ("11", "Cocatrix"),
            ("12", "Basilic"),
            ("13", "Golem de pierre"),
            ("14", "Coffre mimique"),
            ("15", "Lamie"),
            ("16", "Chimère"),
            ("17", "Manticore"),
            ("18", "Sphinx"),
            ("19", "#Landes de l'Ankou@Cimetière"),
            ("20", "$1d4$Graoully[1]$Guivre[2-4]"),
        ], ["2d6", "3", "3", "3", "4", "4", "3"]),
    ]),
    ("Cité de Lutèce", [
        ("Rues", "2d6  ", [
            ("2", "Double maléfique"),
            ("3", "Rat-garou"),
            ("4", "Brigand"),
            ("5", "Chien de guerre"),
            ("6", "Rat"),
            ("7", "Patrouille de soldats"),
            ("8", "Pèlerins"),
            ("9", "#Cité de Lutèce@Égouts"),
            ("10", "Chevalier errant"),
            ("11", "Corbeau géant"),
            ("12", "Dame blanche"),
        ], ["1d6", "2", "2", "2", "2", "1", "1"]),
        ("Égouts", "1d8  ", [
            ("1-2", "Rat géant"),
            ("3", "Rat"),
            ("4", "Vase verte"),
            ("5", "Rat-garou"),
            ("6", "Mille-pattes géant"),
            ("7", "#Cité de Lutèce@Catacombes"),
            ("8", "$1d6$Crocodile[1]$Limon acide[2-4]$Goule[5-6]"),
        ], ["1d6", "1", "1", "1", "2", "2", "2"]),
        ("Catacombes", "1d12 ", [
            ("1-3", "Squelette des catacombes"),
            ("4-5", "Zombi"),
            ("6", "Goule"),
            ("7", "Moine squelette"),
            ("8", "Blême"),
            ("9", "Spectre"),
            ("10", "Momie"),
            ("11", "Chauve-souris géante"),
            ("12", "#Landes de l'Ankou@Cimetière"),
        ], ["1d8", "1", "1", "1", "1", "2", "2"]),
        ("Cathédrale", "1d6  ", [
            ("1-2", "Gargouille"),
            ("3", "Corbeau géant"),
            ("4", "Fantôme"),
            ("5", "Pèlerins"),
            ("6", "$1d6$Gargouille[1-4]$Diablotin[5]$Homoncule[6]"),
        ], ["1d10", "1", "1", "1", "1", "2", "1"]),
    ]),
]

# The example sheet: (monster, sheet fields from 22 on). Fields 22 to 25 are a card's title box,
# recomputed when the sheet is opened; 26 the ready flag; 27 the count; 28 the hit points;
# 29 to 35 copper, silver, gold, platinum/electrum, gems, art objects, magic items; 36 the time.
def _prepared(count, hit_points, treasure=("",) * 7):
    return ["O", str(count), "  ".join(str(h) for h in hit_points)] + list(treasure)

EXAMPLE_SHEET = [
    ("Gobelin", ["10", "0", "72", "19"]
        + _prepared(6, [4, 2, 5, 1, 6, 3], ("120", "", "35", "", "2", "", ""))),
    ("Ogre", ["10", "62", "50", "81"]
        + _prepared(2, [25, 31], ("", "450", "80", "", "3", "1", " Potion de force de géant "))),
    ("Crapaud des cavernes", ["10", "124", "172", "143"]
        + _prepared(3, [9, 12, 7], ("", "", "45", "", "", "", ""))),
    ("Loup-garou", ["10", "186", "105", "205"] + ["N"] + [" "] * 9),
    ("Licorne", []),
    ("Orque", ["10", "248", "157", "267"] + [""] * 10 + ["Jour 1 à 15 h"]),
    ("Troll", ["10", "310", "160", "329"]
        + _prepared(1, [41], ("", "", "230", "", "", "1", " Anneau de protection +1 "))
        + ["Jour 2 à 23 h"]),
    ("Dragon rouge", ["10", "372", "122", "391"]
        + _prepared(1, [98], ("5000", "12000", "3500", "400", "12", "4",
                              " Épée +2  Potion de soins  Bâton de feu "))),
]


# ---- rules of the formats (as the program reads them) ----

def is_integer(text):
    return re.fullmatch(r" *[+-]?[0-9]+", text) is not None and -2**31 <= int(text) < 2**31


def is_dice_expression(text):
    if "d" not in text:
        return False
    count, rest = text.split("d", 1)
    if "+" in rest:
        sides, mod = rest.split("+", 1)
    elif "-" in rest:
        sides, mod = rest.split("-", 1)
    else:
        sides, mod = rest, "0"
    return all(is_integer(p) for p in (count, sides, mod))


def dice_bounds(text):
    """(min, max) of a dice expression NdM+K / NdM-K / NdM."""
    count, rest = text.split("d", 1)
    if "+" in rest:
        sides, mod = rest.split("+", 1)
        mod = int(mod)
    elif "-" in rest:
        sides, mod = rest.split("-", 1)
        mod = -int(mod)
    else:
        sides, mod = rest, 0
    n, m = int(count), int(sides)
    return n + mod, n * m + mod


def classify_hit_dice(raw):
    """The hit-dice form, or None when the preparation dialog would not understand it."""
    t = raw.replace(" ", "")
    ints = lambda *parts: all(is_integer(p) for p in parts)
    if is_integer(t):
        return "count"
    if ("+" in t and "à" not in t) or "-" in t:
        sep = "+" if "+" in t else "-"
        n, mod = t.split(sep, 1)
        return "count" if ints(n, mod) else None
    if "pv" in t and "(" not in t and "+" not in t:
        if "à" in t:
            a, rest = t.split("à", 1)
            b = rest.split("pv", 1)[0]
            ok = t == a + "à" + b + "pv" and ints(a, b) and int(a) <= int(b)
            return "hp range" if ok else None
        n = t.split("pv", 1)[0]
        return "hp" if t == n + "pv" and ints(n) else None
    if "à" in t and "pv" not in t:
        a, rest = t.split("à", 1)
        b = rest.split("à", 1)[0]
        return "dice range" if ints(a, b) and int(a) <= int(b) and t == a + "à" + b else None
    if "pv" in t and "+" in t and "à" in t:
        n, rest = t.split("+", 1)
        a, rest = rest.split("à", 1)
        b = rest.split("pv", 1)[0]
        ok = t == n + "+" + a + "à" + b + "pv" and ints(n, a, b) and int(a) <= int(b)
        return "dice plus hp range" if ok else None
    if "(" in t and ")" in t and "pv" in t:
        x, rest = t.split("(", 1)
        n = rest.split("pv", 1)[0]
        return "fixed hp" if t == x + "(" + n + "pv)" and ints(n) else None
    return None


def key_matches(value, key):
    """Row key match; raises ValueError where the program raises its conversion error."""
    def conv(text):
        if not is_integer(text):
            raise ValueError("clé '%s' non entière" % text)
        return int(text)
    if "-" in key:
        parts = key.split("-")
        return conv(parts[0]) <= value <= conv(parts[1])
    return value == conv(key)


# ---- building the files ----

class DataError(Exception):
    pass


def check(condition, message):
    if not condition:
        raise DataError(message)


def monster_rows():
    rows = []
    for number, line in enumerate(l for l in MONSTERS.splitlines() if l.strip()):
        fields = line.split("|")
        check(len(fields) == 22, "monstre %d (%s) : %d champs au lieu de 22"
              % (number + 1, fields[0], len(fields)))
        rows.append(fields)
    return rows


def terrain_field(name, die_type, entries, hours):
    low, high = dice_bounds(die_type.replace(" ", ""))
    totals = high - low + 1
    check(len(entries) <= totals, "terrain %s : plus de lignes que de totaux" % name)
    rows = list(entries) + [("", "")] * (totals - len(entries))
    table = EOT.join(key + ETX + text for key, text in rows)
    return STX.join([name, die_type, table, SOH.join(hours)])


def region_lines():
    return [ESC.join([region] + [terrain_field(*t) for t in terrains])
            for region, terrains in REGIONS]


def sheet_lines(rows):
    by_name = {r[0]: r for r in rows}  # last match wins, as in the program
    return [ESC.join(by_name[name] + extra) for name, extra in EXAMPLE_SHEET]


def encode_lines(lines, what):
    text = "".join(line + "\r\n" for line in lines)
    try:
        return text.encode("cp1252")
    except UnicodeEncodeError as e:
        raise DataError("%s : caractère hors Windows-1252 : %r" % (what, e.object[e.start:e.end]))


def french_spacing(html):
    """Non-breaking spaces inside guillemets and before : ; ! ? in the text of the body, so that
    the viewer never leaves a sign alone at the start or end of a line."""
    head, body = html.split("<body>", 1)
    parts = re.split(r"(<[^>]*>)", body)
    for i in range(0, len(parts), 2):  # text between tags
        text = re.sub(r"«\s+", "«&nbsp;", parts[i])
        text = re.sub(r"\s+»", "&nbsp;»", text)
        parts[i] = re.sub(r"\s+([:;!?])", r"&nbsp;\1", text)
    return head + "<body>" + "".join(parts)


def help_bytes():
    with open(HELP_SOURCE, encoding="utf-8") as f:
        lines = french_spacing(f.read()).splitlines()
    return encode_lines(lines, "Quelor.hlp")


# ---- checks of the written files ----

def read_lines(path):
    """Decodes strictly and splits at CR LF; every line must end with CR LF."""
    with open(path, "rb") as f:
        data = f.read()
    name = os.path.basename(path)
    try:
        text = data.decode("cp1252")
    except UnicodeDecodeError as e:
        raise DataError("%s : octet %#x hors Windows-1252" % (name, data[e.start]))
    check(text.endswith("\r\n"), "%s : la dernière ligne ne finit pas par CR LF" % name)
    lines = text[:-2].split("\r\n")
    for n, line in enumerate(lines):
        check("\r" not in line and "\n" not in line, "%s ligne %d : CR ou LF isolé" % (name, n + 1))
    return lines


def check_monsters(lines):
    names = set()
    twice = []
    levels = set()
    forms = set()
    for n, line in enumerate(lines):
        where = "Monstres.Dat ligne %d" % (n + 1)
        fields = line.split(ESC)
        check(len(fields) == 22, "%s : %d champs au lieu de 22" % (where, len(fields)))
        for i, value in enumerate(fields):
            check(value.strip() != "", "%s : champ %s vide" % (where, FIELD_NAMES[i]))
            check(all(ord(c) >= 32 for c in value), "%s : caractère de contrôle" % where)
        name = fields[0]
        check(not any(c in name for c in "[]$#@"), "%s : caractère interdit dans le nom" % where)
        count = fields[9]
        check(is_integer(count) or is_dice_expression(count),
              "%s (%s) : nombre présent '%s' illisible" % (where, name, count))
        form = classify_hit_dice(fields[12])
        check(form is not None, "%s (%s) : dés de vie '%s' illisibles" % (where, name, fields[12]))
        forms.add(form)
        if is_integer(fields[12]):
            levels.add(int(fields[12]))
        treasure = fields[7]
        check(treasure == "Néant" or all(re.fullmatch(r"[A-Z](x[1-9][0-9]*)?", item)
                                        for item in treasure.split("+")),
              "%s (%s) : trésor '%s' illisible" % (where, name, treasure))
        if name in names:
            twice.append(name)
        names.add(name)
    check(len(lines) >= 150, "Monstres.Dat : %d monstres seulement" % len(lines))
    check(not twice, "Monstres.Dat : noms en double : %s" % ", ".join(twice))
    check(forms == {"count", "hp range", "hp", "dice range", "dice plus hp range", "fixed hp"},
          "Monstres.Dat : formes de dés de vie manquantes : %s" % forms)
    check(set(range(1, 21)) <= levels, "Monstres.Dat : niveaux manquants : %s"
          % sorted(set(range(1, 21)) - levels))
    return names


def encounters_per_day(cells):
    """The mean number of encounters a day that an hour row "NdM", thresholds... gives."""
    count, sides = (int(p) for p in cells[0].split("d", 1))
    totals = {0: 1}
    for _ in range(count):
        step = {}
        for total, ways in totals.items():
            for face in range(1, sides + 1):
                step[total + face] = step.get(total + face, 0) + ways
        totals = step
    outcomes = sum(totals.values())
    return sum(sum(ways for total, ways in totals.items() if total <= int(c))
               for c in cells[1:] if c != "") / outcomes


def check_encounters(lines, monsters):
    regions = {}
    for n, line in enumerate(lines):
        fields = line.split(ESC)
        region = fields[0]
        check(region and not any(c in region for c in "[]$#@"), "Quelor.Dat : région '%s'" % region)
        check(all(fields[1:]), "Quelor.Dat %s : champ de terrain vide" % region)
        regions[region] = {}
        for field in fields[1:]:
            parts = field.split(STX)
            check(len(parts) == 4, "Quelor.Dat %s : terrain en %d parties" % (region, len(parts)))
            name, die_type, table, hours = parts
            where = "Quelor.Dat %s@%s" % (region, name)
            check(name and not any(c in name for c in "[]$#@"), "%s : nom interdit" % where)
            check(re.fullmatch(r"[0-9]d[0-9]{1,3} *", die_type) and len(die_type) == 5,
                  "%s : type de dé '%s' hors du masque" % (where, die_type))
            low, high = dice_bounds(die_type.replace(" ", ""))
            check(low >= 1, "%s : type de dé invalide" % where)
            entries = [e.split(ETX) for e in table.split(EOT)]
            check(all(len(e) == 2 for e in entries), "%s : entrée mal formée" % where)
            check(len(entries) == high - low + 1, "%s : %d entrées pour %d totaux"
                  % (where, len(entries), high - low + 1))
            cells = hours.split(SOH)
            check(len(cells) == 7, "%s : %d cases d'horaire" % (where, len(cells)))
            check(is_dice_expression(cells[0]), "%s : dé horaire '%s'" % (where, cells[0]))
            check(all(c == "" or is_integer(c) for c in cells[1:]), "%s : seuils horaires" % where)
            per_day = encounters_per_day(cells)
            check(0.5 <= per_day <= 2, "%s : %.2f rencontres par jour en moyenne" % (where, per_day))
            regions[region][name] = entries

    def draw_targets(region, terrain):
        """Every text the draw can reach from this table, checked for every total."""
        entries = regions[region][terrain]
        die = die_type_of[(region, terrain)]
        low, high = dice_bounds(die)
        found = []
        for total in range(low, high + 1):
            try:
                text = next((t for k, t in entries if key_matches(total, k)), None)
            except ValueError as e:
                raise ValueError("total %d : %s avant la ligne qui le couvre" % (total, e))
            if text is None:
                raise DataError("Quelor.Dat %s@%s : aucune ligne pour le total %d"
                                % (region, terrain, total))
            found.append((total, text))
        return found

    die_type_of = {}
    for line in lines:
        fields = line.split(ESC)
        for field in fields[1:]:
            parts = field.split(STX)
            die_type_of[(fields[0], parts[0])] = parts[1].replace(" ", "")

    referenced = set()
    graph = {}
    for region, terrains in regions.items():
        for terrain in terrains:
            where = "Quelor.Dat %s@%s" % (region, terrain)
            graph[(region, terrain)] = []
            try:
                targets = draw_targets(region, terrain)
            except ValueError as e:
                raise DataError("%s : %s" % (where, e))
            for total, text in targets:
                check(text != "", "%s : total %d sans rencontre" % (where, total))
                if text.startswith("#"):
                    ref = text[1:].split("#")[0].split("@")
                    check(len(ref) == 2 and ref[0] in regions and ref[1] in regions[ref[0]],
                          "%s : référence %s introuvable" % (where, text))
                    graph[(region, terrain)].append((ref[0], ref[1]))
                elif text.startswith("$"):
                    items = text.split("$")
                    low, high = dice_bounds(items[1])
                    pairs = [(item.split("[")[0], item.split("[")[1].split("]")[0])
                             for item in items[2:]]
                    for value in range(low, high + 1):
                        for monster, key in pairs:
                            if key_matches(value, key):
                                referenced.add(monster)
                                break
                        else:
                            raise DataError("%s : table %s sans %d" % (where, text, value))
                    for monster, _ in pairs:
                        referenced.add(monster)
                else:
                    referenced.add(text)

    # No chain of references may come back to a table being drawn.
    state = {}

    def visit(node, path):
        state[node] = "en cours"
        for target in graph[node]:
            check(state.get(target) != "en cours", "Quelor.Dat : références circulaires %s"
                  % " -> ".join("@".join(p) for p in path + [target]))
            if target not in state:
                visit(target, path + [target])
        state[node] = "fini"

    for node in graph:
        if node not in state:
            visit(node, [node])

    missing = sorted(referenced - monsters)
    check(not missing, "Quelor.Dat : monstres absents de Monstres.Dat : %s" % ", ".join(missing))


def check_sheet(lines, rows):
    by_name = {r[0]: r for r in rows}
    for n, line in enumerate(lines):
        fields = line.split(ESC)
        where = "Exemple.mst ligne %d (%s)" % (n + 1, fields[0])
        check(fields[0] in by_name and fields[:22] == by_name[fields[0]],
              "%s : pas une ligne de Monstres.Dat" % where)
        check(len(fields) in (22, 26, 36, 37), "%s : %d champs" % (where, len(fields)))
        flag = fields[26] if len(fields) > 26 else ""
        if flag == "O":
            hit_points = fields[28].split("  ")
            check(len(hit_points) == int(fields[27]) and all(is_integer(h) and int(h) >= 1
                                                             for h in hit_points),
                  "%s : points de vie et nombre ne s'accordent pas" % where)
        elif flag == "N":
            check(fields[27:36] == [" "] * 9, "%s : préparation 'N' mal formée" % where)
        if len(fields) == 37:
            check(re.fullmatch(r"Jour -?[0-9]+ à [0-9]{1,2} h", fields[36]),
                  "%s : heure de rencontre '%s'" % (where, fields[36]))


def check_help(lines):
    text = "\n".join(lines)
    check('<meta charset="windows-1252">' in text, "Quelor.hlp : meta charset absent")
    for context in ("IDH_Generalites", "IDH_ChoixMonstre", "IDH_Preparer", "IDH_Quelor",
                    "IDH_ConfigQuelor", "IDH_ConfigMonstres"):
        check('<a name="%s" id="%s">' % (context, context) in text,
              "Quelor.hlp : ancre %s absente" % context)


def main():
    try:
        rows = monster_rows()
        outputs = {
            "Monstres.Dat": encode_lines([ESC.join(r) for r in rows], "Monstres.Dat"),
            "Quelor.Dat": encode_lines(region_lines(), "Quelor.Dat"),
            "Exemple.mst": encode_lines(sheet_lines(rows), "Exemple.mst"),
            "Quelor.hlp": help_bytes(),
        }
        os.makedirs(DATA, exist_ok=True)
        for name, data in outputs.items():
            with open(os.path.join(DATA, name), "wb") as f:
                f.write(data)

        monsters = check_monsters(read_lines(os.path.join(DATA, "Monstres.Dat")))
        check_encounters(read_lines(os.path.join(DATA, "Quelor.Dat")), monsters)
        check_sheet(read_lines(os.path.join(DATA, "Exemple.mst")), rows)
        check_help(read_lines(os.path.join(DATA, "Quelor.hlp")))
    except DataError as e:
        print("make_data.py : " + str(e), file=sys.stderr)
        return 1
    print("data/ : %d monstres, %d régions, %d lignes d'exemple, aide écrite."
          % (len(rows), len(REGIONS), len(EXAMPLE_SHEET)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
