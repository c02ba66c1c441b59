#pragma once
// The recovery copy of an unsaved sheet. Nothing is ever saved to the user's files unasked; but
// while the sheet differs from its file, a copy of it lives in the user's state folder, one file
// per running program, so that a crash or a kill loses nothing. A copy whose program is gone is
// offered at the next start.
#include "platform/LineFile.h"

#include <QDateTime>
#include <string>
#include <vector>

struct RecoveredSheet {
    std::string path; // the copy, as the system names it
    std::string belongsTo; // the sheet file it is a copy of (empty for a new sheet)
    platform::Lines lines;
    QDateTime modified;
};

class SheetRecovery {
public:
    // folder: where the copies live (made when first needed), as the system names it.
    explicit SheetRecovery(std::string folder = DefaultFolder());

    // The state folder's "recuperation" folder of the program.
    static std::string DefaultFolder();

    // Replaces this program's copy. Throws EFCreateError when it cannot be written.
    void Write(const std::string& belongsTo, const platform::Lines& sheet);
    // Removes this program's copy, if any.
    void Remove();
    // The copies left by programs that are no longer running, the newest first. A file that
    // cannot be read as a copy is left out (and left alone).
    std::vector<RecoveredSheet> Orphans() const;
    // Deletes an orphan once it is restored or given up.
    static void Discard(const RecoveredSheet& copy);

    const std::string& OwnPath() const { return own_; }

private:
    std::string folder_;
    std::string own_;
};
