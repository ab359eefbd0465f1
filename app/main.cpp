/*
 * Turns the command line into options, passes them to the run and makes its result, or an escaped
 * exception, the process exit code.
 */
#include <spdlog/spdlog.h>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/options.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    app::Options options;
    if (const auto exitCode = app::ParseCommandLine(argc, argv, options, std::cout, std::cerr))
        return *exitCode;

    try {
        return app::Run(options);
    } catch (const std::exception& e) {
        spdlog::critical("{}", e.what());
        return EXIT_FAILURE;
    }
}
