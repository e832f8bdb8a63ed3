#include "cli/cli.hpp"

#include <ostream>

#include "cli/session.hpp"
#include "quillet_version.hpp"

namespace quillet::cli {

int RunSteps(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    Session session(out, err, invocation);
    int status = 0;
    for (const Step& step : invocation.steps) {
        if (!session.Run(step)) {
            status = 1;
            if (!invocation.keepGoing) break;
        }
    }
    return status;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        err << "quillet-cli: " << usage->message << "\nTry 'quillet-cli --help'.\n";
        return 2;
    }
    const auto& invocation = std::get<Invocation>(parsed);
    if (invocation.help) {
        PrintHelp(out);
        return 0;
    }
    if (invocation.version) {
        out << "quillet-cli " << kVersion << '\n';
        return 0;
    }
    return RunSteps(invocation, out, err);
}

}  // namespace quillet::cli
