/*
 * Turns text lines into named command calls and writes one JSON line for each line that holds
 * words. Run feeds ExecuteLine, which splits the line, checks its encoding, looks up the first
 * word and hands the rest to the command; success or failure then goes out through Reply. The
 * command map, the failure count and the stop flag are the shared state. Commands have to be
 * registered before the line that names them is run, and "help" is there from construction.
 */
#include "driver/Driver.h"

#include <cstdint>
#include <istream>
#include <ostream>

Driver::Driver(std::ostream& out) : _out(out) {
    // The lambda keeps `this`, so a copied Driver's "help" would still list the original's
    // commands. The map is ordered, so the list comes out sorted by name.
    Register(
        "help",
        [this](const Args& a, Json& r) -> std::string {
            if (!a.empty()) return "usage: help";
            Json list = Json::array();
            for (const auto& [name, command] : _commands) {
                Json c;
                c["name"] = name;
                auto u = _usages.find(name);
                c["usage"] = u == _usages.end() || u->second.empty() ? Json(nullptr) : Json(u->second);
                list.push_back(std::move(c));
            }
            r["commands"] = std::move(list);
            return "";
        },
        "help: every command, with its usage where it has one");
}

bool Driver::IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) { ++i; continue; }
        size_t len = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1Fu; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0Fu; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07u; }
        else return false;
        // Refuses a sequence cut off by the end of the text, before the loop below would read past
        // it.
        if (i + len > text.size()) return false;
        // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives
        // 0xE9.
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length: C0 80 decodes to 0, below 0x80 for two bytes, and is
        // refused.
        if (cp < kSmallest[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += len;
    }
    return true;
}

// Registering a name again replaces both its command and its usage.
void Driver::Register(const std::string& name, Command command, std::string usage) {
    _commands[name] = std::move(command);
    _usages[name] = std::move(usage);
}

bool Driver::Tokenize(const std::string& line, Args& out, std::string& error) {
    out.clear();
    std::string cur;
    bool inQuotes = false, have = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            if (c == '"') inQuotes = false;
            else cur += c;
            continue;
        }
        if (c == '#') break;  // comment to the end of the line
        // Setting `have` here lets "" count as an empty word. Quotes may also open inside a word:
        // ab"c d"e is the single word abc de.
        if (c == '"') { inQuotes = true; have = true; continue; }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (have) { out.push_back(cur); cur.clear(); have = false; }
            continue;
        }
        cur += c;
        have = true;
    }
    if (inQuotes) {
        error = "unterminated quote";
        return false;
    }
    if (have) out.push_back(cur);
    return true;
}

void Driver::Reply(bool ok, Json reply, const std::string& error) {
    Json line;
    line["ok"] = ok;
    if (!ok) {
        line["error"] = error;
        ++_failures;
    } else {
        // Members are copied after "ok", so a command that fills its own "ok" would overwrite the
        // driver's. On failure the reply's members are dropped.
        for (auto& [k, v] : reply.items()) line[k] = v;
    }
    // Never throws: text that is not UTF-8 is printed with replacement characters.
    _out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    _out.flush();
}

bool Driver::ExecuteLine(const std::string& line) {
    Args words;
    std::string error;
    if (!Tokenize(line, words, error)) {
        Reply(false, {}, error);
        return !_stopped;
    }
    if (words.empty()) return !_stopped;  // blank or comment: no reply, whatever the comment holds
    for (const std::string& word : words) {
        if (!IsValidUtf8(word)) {
            Reply(false, {}, "the line is not valid UTF-8");
            return !_stopped;
        }
    }
    auto it = _commands.find(words[0]);
    if (it == _commands.end()) {
        Reply(false, {}, "unknown command '" + words[0] + "'");
        return !_stopped;
    }
    Args args(words.begin() + 1, words.end());
    Json reply = Json::object();
    // An empty text means success. A command that calls Stop still gets its reply written before
    // false is returned.
    error = it->second(args, reply);
    Reply(error.empty(), std::move(reply), error);
    return !_stopped;
}

int Driver::Run(std::istream& in) {
    std::string line;
    while (!_stopped && std::getline(in, line)) ExecuteLine(line);
    return _failures > 0 ? 1 : 0;
}
