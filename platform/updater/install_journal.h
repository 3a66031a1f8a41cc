#pragma once
// The journal of an install: which files go in, what each must be, whether an older
// copy was there, and how far the install has come. It is written before the first file
// moves and replaced in one step at each change of state, so that a start after a power
// cut or a kill knows what to finish or undo.

#include <updater/parsed.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace norvik::updater {

struct JournalFile
{
    QString relative;          // below the application's folder, "/" between segments
    QByteArray calculatedHash; // Base64 of the BLAKE2b-512 digest
    std::uint64_t length = 0;
    bool existed = false; // an installed copy was there when the install was decided
    bool operator==(const JournalFile &) const = default;
};

struct InstallJournal
{
    // Installing: files are moving in (or about to). RollingBack: the old files are
    // going back. Committed: every new file is in; only cleaning up is left.
    enum class State { Installing, RollingBack, Committed };

    State state = State::Installing;
    QString version;
    qint64 shortVersion = 0;
    QList<JournalFile> files;

    [[nodiscard]] QByteArray toJson() const;
    // Every path is confined again on reading: the journal lies in a folder others may
    // write to, like the program itself.
    [[nodiscard]] static Parsed<InstallJournal> fromJson(QByteArrayView text);
};

} // namespace norvik::updater
