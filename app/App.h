#pragma once
// Sets up the engine from the command line, plugs in the providers, runs, and tears down.
struct CommandLine;

int RunApp(const CommandLine& cl);
