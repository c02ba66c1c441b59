#pragma once
// The recovery copy of an unsaved sheet. Nothing is ever saved to the user's files unasked; but
// while the sheet differs from its file, a copy of it lives in the user's state folder, one file
// per running program, so that a crash or a kill loses nothing. A copy whose program is gone is
// offered at the next start.
#include "platform/LineFile.h"

#include <QDateTime>
#include <cstddef>
#include <string>
#include <vector>

// A copy left by a program gone, as its first two lines and its size tell it: its sheet is read
// only once the user asks for it.
struct RecoveredSheet {
    std::string path; // the copy, as the system names it
    std::string belongsTo; // the sheet file it is a copy of (empty for a new sheet)
    QDateTime modified;
    std::size_t headerBytes = 0; // the two first lines with their line ends
    // Why it cannot be offered ("La copie de secours ... est trop grande (plus de 64 Mo)"); empty
    // when it can.
    std::string fault;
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
    // The copies left by programs that are no longer running, the newest first; the temporary
    // files of copies whose writing was cut short are removed first.
    std::vector<RecoveredSheet> Orphans() const;
    // The sheet an orphan holds. Throws platform::Exception when it is not one a window can take
    // (too large, too many cards, not a sheet), the message saying so as fault does.
    static platform::Lines ReadSheet(const RecoveredSheet& copy);
    // Puts an orphan that cannot be restored out of the copies' way, under a name no start looks
    // at again; returns the fault followed by where it now is, the sentence that tells the user.
    static std::string SetAside(const RecoveredSheet& copy, const std::string& fault);
    // Deletes an orphan once it is restored or given up.
    static void Discard(const RecoveredSheet& copy);

    const std::string& OwnPath() const { return own_; }

private:
    std::string folder_;
    std::string own_;
};
