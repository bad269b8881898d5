#include "driver/Driver.h"

#include <istream>
#include <ostream>

Driver::Driver(std::ostream& out) : _out(out) {}

void Driver::Register(const std::string& name, Command command) { _commands[name] = std::move(command); }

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
        for (auto& [k, v] : reply.items()) line[k] = v;
    }
    _out << line.dump() << '\n';
    _out.flush();
}

bool Driver::ExecuteLine(const std::string& line) {
    Args words;
    std::string error;
    if (!Tokenize(line, words, error)) {
        Reply(false, {}, error);
        return !_stopped;
    }
    if (words.empty()) return !_stopped;  // blank or comment: no reply
    auto it = _commands.find(words[0]);
    if (it == _commands.end()) {
        Reply(false, {}, "unknown command '" + words[0] + "'");
        return !_stopped;
    }
    Args args(words.begin() + 1, words.end());
    Json reply = Json::object();
    error = it->second(args, reply);
    Reply(error.empty(), std::move(reply), error);
    return !_stopped;
}

int Driver::Run(std::istream& in) {
    std::string line;
    while (!_stopped && std::getline(in, line)) ExecuteLine(line);
    return 0;
}
