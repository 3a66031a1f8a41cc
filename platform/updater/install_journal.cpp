/*
 * Stores an install's progress as JSON and reads it back. toJson() writes the state as a word and
 * the files in their order; fromJson() checks each key it needs and gives a whole journal or one
 * refusal. The two must change together: a state word that fromJson() does not know, or a required
 * key that toJson() leaves out, makes the journal unreadable.
 */
#include <updater/install_journal.h>

#include <updater/json_fields.h>
#include <updater/release_path.h>

#include <json/json.h>

namespace norvik::updater {

namespace {

const char *stateName(InstallJournal::State state)
{
    switch (state) {
    case InstallJournal::State::Installing: return "installing";
    case InstallJournal::State::RollingBack: return "rolling-back";
    case InstallJournal::State::Committed: return "committed";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new state lacks its word.
    return "installing";
}

} // namespace

QByteArray InstallJournal::toJson() const
{
    Json doc;
    doc["state"] = stateName(state);
    doc["version"] = version.toStdString();
    doc["shortVersion"] = shortVersion;
    // A reference to the array inside doc, so the loop fills the document itself. Setting it
    // before the loop means that a journal without files still has an empty "files" list, which
    // fromJson() requires.
    auto &list = doc["files"] = Json::array();
    for (const JournalFile &f : files) {
        list.push_back({{"path", f.relative.toStdString()},
                        {"calculatedHash", f.calculatedHash.toStdString()},
                        {"length", f.length},
                        {"existed", f.existed}});
    }
    return QByteArray::fromStdString(doc.dump(2));
}

Parsed<InstallJournal> InstallJournal::fromJson(QByteArrayView text)
{
    using namespace json_fields;
    using Result = Parsed<InstallJournal>;
    // With exceptions turned off, malformed text gives a discarded value, and a damaged journal
    // ends as a failure instead of a throw.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Result::failure("the install journal is not a JSON object");
    try {
        const std::string where = "journal";
        InstallJournal journal;
        const std::string state = json_fields::text(doc, "state", where);
        if (state == "installing")
            journal.state = State::Installing;
        else if (state == "rolling-back")
            journal.state = State::RollingBack;
        else if (state == "committed")
            journal.state = State::Committed;
        else
            refuse(where, "unknown state \"" + state + "\"");
        journal.version = QString::fromStdString(json_fields::text(doc, "version", where));
        journal.shortVersion = wholeNumber(doc, "shortVersion", where);
        const Json &list = array(doc, "files", where);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + ".files[" + std::to_string(i) + "]";
            if (!list[i].is_object())
                refuse(at, "is not an object");
            const std::string path = json_fields::text(list[i], "path", at);
            const Parsed<std::string> relative = relativeReleasePath(path);
            // The path must equal what relativeReleasePath() makes of it. One that would have to
            // be rewritten is refused, so the journal cannot name one file and lead to another.
            if (!relative || relative.value() != path)
                refuse(at, "has a path that is not a confined relative path");
            JournalFile file;
            file.relative = QString::fromStdString(path);
            file.calculatedHash = QByteArray::fromStdString(json_fields::text(list[i], "calculatedHash", at));
            const std::int64_t length = wholeNumber(list[i], "length", at);
            if (length < 0)
                refuse(at, "has a negative length");
            file.length = std::uint64_t(length);
            file.existed = yesNo(list[i], "existed", at);
            journal.files.push_back(std::move(file));
        }
        return Result::ok(std::move(journal));
    } catch (const Refused &refused) {
        return Result::failure(refused.what());
    }
}

} // namespace norvik::updater
