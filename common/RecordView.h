#pragma once
// A monster record read once: every field by its name, from one walk over its line. Fields past
// the line's end read empty. The view points into the line, which must outlive it.
#include "common/MonsterRecord.h"

#include <array>
#include <string>
#include <string_view>

class RecordView {
public:
    explicit RecordView(std::string_view line);
    // The fields up to `last` only, for a walk over many lines that needs the first ones; the
    // fields after it read empty.
    RecordView(std::string_view line, int last);

    // Any field by number; one beyond the fields a view keeps reads empty.
    std::string_view operator[](int index) const
    {
        return index >= 0 && index < field::Count ? at_[static_cast<std::size_t>(index)] : std::string_view();
    }

    std::string_view Name() const { return at_[field::Name]; }
    std::string_view Climate() const { return at_[field::Climate]; }
    std::string_view Frequency() const { return at_[field::Frequency]; }
    std::string_view Organisation() const { return at_[field::Organisation]; }
    std::string_view ActiveCycle() const { return at_[field::ActiveCycle]; }
    std::string_view Diet() const { return at_[field::Diet]; }
    std::string_view Intelligence() const { return at_[field::Intelligence]; }
    std::string_view Treasure() const { return at_[field::Treasure]; }
    std::string_view Alignment() const { return at_[field::Alignment]; }
    std::string_view NumberAppearing() const { return at_[field::NumberAppearing]; }
    std::string_view ArmourClass() const { return at_[field::ArmourClass]; }
    std::string_view Movement() const { return at_[field::Movement]; }
    std::string_view HitDice() const { return at_[field::HitDice]; }
    std::string_view Thac0() const { return at_[field::Thac0]; }
    std::string_view Attacks() const { return at_[field::Attacks]; }
    std::string_view Damage() const { return at_[field::Damage]; }
    std::string_view SpecialAttacks() const { return at_[field::SpecialAttacks]; }
    std::string_view SpecialDefences() const { return at_[field::SpecialDefences]; }
    std::string_view MagicResistance() const { return at_[field::MagicResistance]; }
    std::string_view Size() const { return at_[field::Size]; }
    std::string_view Morale() const { return at_[field::Morale]; }
    std::string_view Xp() const { return at_[field::Xp]; }

    std::string_view CardLeft() const { return at_[field::CardLeft]; }
    std::string_view CardTop() const { return at_[field::CardTop]; }
    std::string_view CardRight() const { return at_[field::CardRight]; }
    std::string_view CardBottom() const { return at_[field::CardBottom]; }

    std::string_view Ready() const { return at_[field::Ready]; }
    // Prepared with a whole-number count: its prepared fields are the monster's.
    bool IsReady() const { return Ready() == "O"; }
    std::string_view Number() const { return at_[field::Number]; }
    std::string_view HitPoints() const { return at_[field::HitPoints]; }
    std::string_view Copper() const { return at_[field::Copper]; }
    std::string_view Silver() const { return at_[field::Silver]; }
    std::string_view Gold() const { return at_[field::Gold]; }
    std::string_view Platinum() const { return at_[field::Platinum]; }
    std::string_view Gems() const { return at_[field::Gems]; }
    std::string_view Art() const { return at_[field::Art]; }
    std::string_view MagicItems() const { return at_[field::MagicItems]; }
    std::string_view EncounterTime() const { return at_[field::EncounterTime]; }

    std::string_view Kind() const { return at_[field::Kind]; }
    bool IsZone() const { return Kind() == field::LineKindZone; }
    bool IsParty() const { return Kind() == field::LineKindParty; }
    // A monster's card: any kind this version does not know reads as one, as it did before.
    bool IsCard() const { return !IsZone() && !IsParty(); }
    // As stored: line breaks are field::NoteLineBreak (NoteText gives it with "\n").
    std::string_view Note() const { return at_[field::Note]; }

    // Fields 1 to 21 and 27 to 35, in order: the boxes of the monster dialogs.
    std::array<std::string_view, field::StandardCount> Standard() const;
    std::array<std::string_view, field::PreparedCount> Prepared() const;

private:
    std::array<std::string_view, field::Count> at_{};
};

// A stored note as text of lines separated by "\n", and back: the line breaks a user typed
// (CR LF, CR or LF) become field::NoteLineBreak, and the other control characters, which would
// cut the field or the line, spaces. Trailing blank lines are dropped.
std::string NoteText(std::string_view stored);
std::string StoredNote(std::string_view text);
