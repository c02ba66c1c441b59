/*
 * Converts a record line into dialog boxes and back; in both directions the prepared fields count
 * only for a ready record, while the standard fields are always carried over.
 */
#include "preparation/PreparedRecord.h"

#include "common/FieldStrings.h"
#include "common/RecordView.h"
#include "preparation/HitPoints.h"

PreparationBoxes BoxesOf(std::string_view line)
{
    const RecordView record(line);
    PreparationBoxes boxes;
    const auto standard = record.Standard();
    for (std::size_t n = 0; n < standard.size(); ++n) boxes.standard[n] = standard[n];
    if (record.IsReady()) {
        const auto prepared = record.Prepared();
        for (std::size_t n = 0; n < prepared.size(); ++n) boxes.prepared[n] = prepared[n];
    }
    return boxes;
}

std::string RecordFromBoxes(std::string_view line, const PreparationBoxes& boxes, std::string* notReady)
{
    // Boxes are indexed from 0, so the field number is shifted by the first prepared field.
    constexpr std::size_t HitPointsBox = field::HitPoints - field::FirstPrepared;
    const std::string reason = NotReadyReason(boxes.prepared[0], boxes.prepared[HitPointsBox]);
    if (notReady) *notReady = reason;
    std::string edited(line);
    edited = SetField(edited, field::Ready, reason.empty() ? "O" : "N");
    // All or nothing: a number of "3" with hit points "5  7" blanks every prepared field, not just
    // the hit points.
    for (std::size_t n = 0; n < boxes.prepared.size(); ++n)
        edited = SetField(edited, field::FirstPrepared + static_cast<int>(n), reason.empty() ? boxes.prepared[n] : " ");
    // Written whatever the reason, so standard edits survive on a card that is not ready.
    for (std::size_t n = 0; n < boxes.standard.size(); ++n)
        edited = SetField(edited, field::FirstStandard + static_cast<int>(n), boxes.standard[n]);
    return edited;
}
