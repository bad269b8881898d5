/*
 * Reads or changes one field of the live record by going through its JSON form, so no field needs
 * code of its own. A set parses the word by the type the field has now, applies it to a copy,
 * checks that it survived, and then replaces the live record and fires its change callbacks. Both
 * forms answer with the field's name and value.
 */
#include "driver/RecordCommands.h"

#include "core/World.h"
#include "driver/Driver.h"
#include "serialize/JsonUtility.h"
#include "uiframework/UIManagerBase.h"

#include <charconv>
#include <cmath>
#include <string>

using namespace tn;
using Json = Driver::Json;
using Args = Driver::Args;

namespace {

constexpr const char* kRecordUsage = "usage: record get FIELD | record set FIELD VALUE";

// The value as the field's own JSON type; null when it does not read as one.
tn::Json RecordValueAs(const tn::Json& current, const std::string& text) {
    // The type tests run from narrow to wide: is_number also holds for integers, so the integer
    // case has to come first.
    if (current.is_boolean()) {
        if (text == "true") return true;
        if (text == "false") return false;
        return nullptr;
    }
    if (current.is_number_integer()) {
        long long v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole word must be used up: "12x" stops at the x and is refused, as are an empty
        // word and a number too large for long long.
        if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return nullptr;
        return static_cast<std::int64_t>(v);
    }
    if (current.is_number()) {
        double v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars also accepts "inf" and "nan", which JSON cannot hold as numbers, hence the
        // finite check.
        if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || !std::isfinite(v)) return nullptr;
        return v;
    }
    if (current.is_string()) return text;
    return nullptr;  // lists are not set one word at a time
}

} // namespace

// The UI manager is looked up again on each call, so the command follows whichever scene is live.
void RegisterRecordCommands(Driver& driver) {
    driver.Register("record", [](const Args& a, Json& r) -> std::string {
        const bool get = a.size() == 2 && a[0] == "get";
        const bool set = a.size() == 3 && a[0] == "set";
        if (!get && !set) return kRecordUsage;
        UIManagerBase* ui = FindObjectOfType<UIManagerBase>();
        if (!ui) return "record: no scene holds a live record yet (start first)";
        tn::Json fields = JsonUtility::ToJsonValue(ui->gameData);
        const std::string& field = a[1];
        if (!fields.contains(field)) return "record: the record has no field '" + field + "'";
        if (set) {
            tn::Json value = RecordValueAs(fields[field], a[2]);
            if (value.is_null()) return "record set: '" + a[2] + "' does not fit the field '" + field + "'";
            fields[field] = value;
            // Works on a copy so that a refused value leaves the live record untouched. Starting
            // from the live record also keeps members that the JSON does not carry.
            GameData updated = ui->gameData;
            // The copy is turned back into JSON and compared with the value asked for. Floats skip
            // the comparison, since storing them may round.
            JsonUtility::FromJsonValueOverwrite(fields, updated);
            // A value out of the field's range is left as it was by the reader: refuse it.
            if (JsonUtility::ToJsonValue(updated)[field] != value && !fields[field].is_number_float())
                return "record set: '" + a[2] + "' is out of range for '" + field + "'";
            ui->gameData = updated;
            // The manager keeps its own heart count; it is brought in line before the callbacks
            // run.
            ui->heartCount = ui->gameData.heartCount;
            // Counters on screen follow, as after a purchase.
            if (ui->gameData.OnChangeCurrency) ui->gameData.OnChangeCurrency();
            if (ui->gameData.OnChangeHeartCount) ui->gameData.OnChangeHeartCount();
            // Read again after the callbacks, so the reply shows what the record now holds.
            fields = JsonUtility::ToJsonValue(ui->gameData);
        }
        r["field"] = field;
        r["value"] = fields[field];
        return "";
    }, "record get FIELD | record set FIELD VALUE: a field of the live player record (coin, heartCount, ...), "
       "VALUE read as the field's type; the counters on screen follow");
}
