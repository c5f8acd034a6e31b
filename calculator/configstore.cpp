/*
 * Writes the window state into numbered records of one table and reads it back. Record numbers
 * select the meaning, and the same few fields are reused for different values in each kind of
 * record. Saving runs as a single transaction, while each reader finds its own record and has its
 * own answer when that is missing. Locks travel separately from the lines, as a mask.
 */
#include "calculator/configstore.h"

#include "engine/schema.h"
#include "platform/table.h"

namespace vx {

namespace {

bool FindRecord(Table &conf, int num)
{
    // The number is compared again after the search, so only a record that really carries num
    // counts as found.
    return conf.FindKey({num}) && conf.FieldByName(ConfigDB::Num).AsInteger() == num;
}

// Stands on record `num` in edit state, adding it when it is missing.
void EditRecord(Table &conf, int num)
{
    if (!FindRecord(conf, num))
        conf.InsertRecord(num);
    // Edit acts on the current record, so this relies on the table standing on the new record
    // after an insert.
    conf.Edit();
}

bool ReadInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

void SaveConfig(Table &conf, const SavedWindowState &state)
{
    conf.StartTransaction();
    try {
        for (int i = 1; i <= LineCount; ++i) {
            const EquationLine &line = state.Lines[i];
            EditRecord(conf, i);
            conf.FieldByName(ConfigDB::Koeff).setAsString(line.Koeff);
            conf.FieldByName(ConfigDB::Compound).setAsString(line.Compound);
            conf.FieldByName(ConfigDB::Mass).setAsString(line.Mass);
            // Repeated in all sixteen records, although ReadConfigLines takes these two values
            // from the last one only.
            conf.FieldByName(ConfigDB::LastLine).setAsInteger(state.Lines.LastLine);
            conf.FieldByName(ConfigDB::AutoKoeff).setAsBoolean(state.AutoKoeff);
            conf.Post();
        }
        // A window at 100, 50 of size 800 by 600 is stored as Koeff "100", Compound "50", Mass
        // "800" and LastLine 600.
        const QRect &b = state.Placement.Bounds;
        EditRecord(conf, ConfigPlacementRecord);
        conf.FieldByName(ConfigDB::AutoKoeff).setAsBoolean(state.Placement.Maximized);
        conf.FieldByName(ConfigDB::Koeff).setAsString(QString::number(b.left()));
        conf.FieldByName(ConfigDB::Compound).setAsString(QString::number(b.top()));
        conf.FieldByName(ConfigDB::Mass).setAsString(QString::number(b.width()));
        conf.FieldByName(ConfigDB::LastLine).setAsInteger(b.height());
        conf.Post();

        EditRecord(conf, ConfigLanguageRecord);
        conf.FieldByName(ConfigDB::Koeff).setAsInteger(state.Language);
        conf.Post();

        EditRecord(conf, ConfigLockRecord);
        conf.FieldByName(ConfigDB::Compound).setAsString(LockMask(state.Lines));
        conf.Post();
        conf.Commit();
    } catch (...) {
        // An exception can strike between Edit and Post, so the half-filled record is dropped
        // before the transaction is rolled back. The error then goes on to the caller.
        if (conf.state() == Table::State::Edit || conf.state() == Table::State::Insert)
            conf.Cancel();
        conf.Rollback();
        throw;
    }
}

void ReadConfigLines(Table &conf, Equation &eq, bool &autoKoeff)
{
    eq.LastLine = 0;
    autoKoeff = false;
    for (int i = 1; i <= LineCount; ++i) {
        EquationLine &line = eq[i];
        // The lock is set aside because assigning an empty line would overwrite it, and locks are
        // not this function's to change.
        const bool locked = line.Locked;
        if (!FindRecord(conf, i)) {
            line = EquationLine();
            line.Locked = locked;
            continue;
        }
        line.Koeff = conf.FieldByName(ConfigDB::Koeff).AsString();
        line.Compound = conf.FieldByName(ConfigDB::Compound).AsString();
        line.Mass = conf.FieldByName(ConfigDB::Mass).AsString();
        // Without record 16 the defaults set at the top remain: no last line and automatic
        // coefficients off.
        if (i == LineCount) {
            const int last = conf.FieldByName(ConfigDB::LastLine).AsInteger();
            eq.LastLine = IsLineNumber(last) ? last : 0;
            autoKoeff = conf.FieldByName(ConfigDB::AutoKoeff).AsBoolean();
        }
    }
}

bool ReadPlacement(Table &conf, WindowPlacement &placement)
{
    if (!FindRecord(conf, ConfigPlacementRecord))
        return false;
    // A maximised window needs no bounds.
    placement.Maximized = conf.FieldByName(ConfigDB::AutoKoeff).AsBoolean();
    // Cleared first, so a maximised window with unreadable numbers returns true with a null
    // rectangle and not with the caller's old bounds.
    placement.Bounds = QRect();
    int left = 0, top = 0, width = 0;
    if (!ReadInt(conf.FieldByName(ConfigDB::Koeff).AsString(), left)
        || !ReadInt(conf.FieldByName(ConfigDB::Compound).AsString(), top)
        || !ReadInt(conf.FieldByName(ConfigDB::Mass).AsString(), width))
        return placement.Maximized;
    const int height = conf.FieldByName(ConfigDB::LastLine).AsInteger();
    placement.Bounds = QRect(left, top, width, height);
    return true;
}

int ReadLanguage(Table &conf)
{
    if (!FindRecord(conf, ConfigLanguageRecord))
        return 0;
    int n = 0;
    if (!ReadInt(conf.FieldByName(ConfigDB::Koeff).AsString(), n))
        return 0;
    // Callers can take 0 as "nothing usable saved", since it is neither language number.
    return n == LanguageRussian || n == LanguageEnglish ? n : 0;
}

bool ReadLockMask(Table &conf, QString &mask)
{
    if (!FindRecord(conf, ConfigLockRecord))
        return false;
    mask = conf.FieldByName(ConfigDB::Compound).AsString();
    return true;
}

} // namespace vx
