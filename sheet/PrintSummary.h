#pragma once
// The "Récapitulatif" printed after the sheet: for each zone (and the cards above the first, when
// there are some) then for the whole sheet, its totals as the zone's header shows them (monsters,
// XP, the share of each character, coins), its gems and art objects, and its magic items.
#include "platform/LineFile.h"
#include "printing/PageLayout.h"

#include <vector>

std::vector<SummaryLine> SheetSummary(const platform::Lines& sheet);
