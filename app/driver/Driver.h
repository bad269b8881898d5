#pragma once
// The automation driver: one command a line in, one JSON line out (a public contract for QA scripts
// and bots). Commands are registered by name so each part of the game adds its own.
#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class Driver {
public:
    using Json = nlohmann::ordered_json;
    using Args = std::vector<std::string>;
    // Fills `reply` (the "ok" member is added by the driver) or returns an error text.
    using Command = std::function<std::string(const Args& args, Json& reply)>;

    explicit Driver(std::ostream& out);

    // `usage` is what `help` shows for the command (may be empty).
    void Register(const std::string& name, Command command, std::string usage = "");
    bool Has(const std::string& name) const { return _commands.count(name) != 0; }

    // Runs one line; returns false once the driver should stop (quit, or end of input).
    bool ExecuteLine(const std::string& line);
    // Reads lines until the end of the stream or "quit"; returns the process exit code: 1 when
    // any command failed, else 0.
    int Run(std::istream& in);

    // Splits a line into words; double quotes group words ("2026-01-01 10:00:00").
    static bool Tokenize(const std::string& line, Args& out, std::string& error);
    static bool IsValidUtf8(std::string_view text);

    bool stopped() const { return _stopped; }
    void Stop() { _stopped = true; }
    int failures() const { return _failures; }

    // Extra members for `dump`, by the parts of the game that exist.
    std::vector<std::function<void(Json&)>> dumpers;
    // True while something that `idle` waits for is still going on.
    std::vector<std::function<bool()>> busyChecks;

private:
    void Reply(bool ok, Json reply, const std::string& error);
    std::ostream& _out;
    std::map<std::string, Command> _commands;
    std::map<std::string, std::string> _usages;
    bool _stopped = false;
    int _failures = 0;
};
