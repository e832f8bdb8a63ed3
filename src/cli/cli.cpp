#include "cli/cli.hpp"

#include <cerrno>
#include <charconv>
#include <exception>
#include <map>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "core/error_text.hpp"
#include "core/phonebook_file.hpp"
#include "core/phonebook_grid.hpp"
#include "core/row_commands.hpp"
#include "phonelink/http_request.hpp"
#include "phonelink/phonebook_link.hpp"

namespace quillet::cli {
namespace {

enum class ArgumentKind { None, Text, Row };

struct StepInfo {
    StepKind kind;
    ArgumentKind argument;
};

const std::map<std::string, StepInfo, std::less<>>& StepTable() {
    static const std::map<std::string, StepInfo, std::less<>> table = {
        {"fetch", {StepKind::Fetch, ArgumentKind::Text}},
        {"push", {StepKind::Push, ArgumentKind::Text}},
        {"load", {StepKind::Load, ArgumentKind::Text}},
        {"save", {StepKind::Save, ArgumentKind::Text}},
        {"insert", {StepKind::Insert, ArgumentKind::Row}},
        {"copy", {StepKind::Copy, ArgumentKind::Row}},
        {"paste", {StepKind::Paste, ArgumentKind::Row}},
        {"delete", {StepKind::Delete, ArgumentKind::Row}},
        {"cleanup", {StepKind::Cleanup, ArgumentKind::None}},
        {"sort", {StepKind::Sort, ArgumentKind::None}},
        {"print", {StepKind::Print, ArgumentKind::None}},
    };
    return table;
}

// A data row as the right click reaches it: plain decimal 1..99.
bool ParseRow(const std::string& text, int& row) {
    if (text.empty() || text.size() > 2) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), row);
    return ec == std::errc() && end == text.data() + text.size() && row >= 1 && row <= 99;
}

// A full disk or a closed standard output, with the system's cause where the write left one.
std::string OutputErrorText(int err) {
    std::string text = "Cannot write to standard output";
    if (err != 0) text += ". " + std::error_code(err, std::generic_category()).message();
    return text;
}

// The grid and the window state the commands share, as the window holds them.
class Session {
public:
    Session(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
        grid_.InitLayout();
        ctx_.log = [this](const std::string& text) { err_ << text << '\n' << std::flush; };
    }

    bool Run(const Step& step) {
        try {
            return RunUnguarded(step);
        } catch (const std::exception& e) {
            // What the window's error box would show, on one line.
            err_ << "quillet-cli: " << ErrorBoxText(e.what()) << '\n' << std::flush;
            return false;
        }
    }

private:
    bool RunUnguarded(const Step& step) {
        switch (step.kind) {
            case StepKind::Fetch:
                return FetchDirectory(ctx_, grid_, isSpa50x_, fieldNames_, step.argument);
            case StepKind::Push:
                return PushDirectory(ctx_, grid_, isSpa50x_, fieldNames_, step.argument);
            case StepKind::Load:
                LoadPhonebookFile(grid_, step.argument, ctx_.log);
                return true;
            case StepKind::Save:
                SavePhonebookFile(grid_, step.argument, ctx_.log);
                return true;
            case StepKind::Insert:
                InsertRow(grid_, step.row);
                return true;
            case StepKind::Copy:
                // The menu offers "copy" only on a filled row.
                if (RowHasData(grid_, step.row)) copiedRow_ = CopyRow(grid_, step.row);
                return true;
            case StepKind::Paste:
                // ... and "paste" only once something was copied.
                if (!copiedRow_.empty()) PasteRow(grid_, step.row, copiedRow_);
                return true;
            case StepKind::Delete:
                DeleteRow(grid_, step.row);
                return true;
            case StepKind::Cleanup:
                RemoveEmptyRows(grid_);
                return true;
            case StepKind::Sort:
                SortRows(grid_, {});
                return true;
            case StepKind::Print:
                errno = 0;
                for (int row = 1; row <= PhonebookGrid::kEntries; ++row) {
                    out_ << PhonebookLine(grid_, row) << "\r\n";
                }
                out_.flush();
                if (!out_) throw std::runtime_error(OutputErrorText(errno));
                return true;
        }
        return false;
    }

    std::ostream& out_;
    std::ostream& err_;
    PhonebookGrid grid_;
    HttpContext ctx_;
    bool isSpa50x_ = false;
    FieldNameArray fieldNames_;
    std::string copiedRow_;
};

}  // namespace

std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& args) {
    Invocation invocation;
    size_t i = 0;
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            invocation.help = true;
            return invocation;
        }
        if (args[i] == "--keep-going" || args[i] == "-k") {
            invocation.keepGoing = true;
        } else if (args[i] == "--") {
            ++i;
            break;
        } else {
            return UsageError{"unknown option '" + args[i] + "'"};
        }
    }
    if (i == args.size()) return UsageError{"no steps given"};

    const auto& table = StepTable();
    while (i < args.size()) {
        const std::string& name = args[i++];
        const auto found = table.find(name);
        if (found == table.end()) return UsageError{"unknown step '" + name + "'"};
        Step step{found->second.kind, {}, 0};
        if (found->second.argument != ArgumentKind::None) {
            if (i == args.size()) return UsageError{"step '" + name + "' needs an argument"};
            step.argument = args[i++];
            if (found->second.argument == ArgumentKind::Row && !ParseRow(step.argument, step.row)) {
                return UsageError{"step '" + name + "': row '" + step.argument +
                                  "' is not a data row (1 to 99)"};
            }
        }
        invocation.steps.push_back(std::move(step));
    }
    return invocation;
}

int RunSteps(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    Session session(out, err);
    int status = 0;
    for (const Step& step : invocation.steps) {
        if (!session.Run(step)) {
            status = 1;
            if (!invocation.keepGoing) break;
        }
    }
    return status;
}

void PrintHelp(std::ostream& out) {
    out << R"(Usage: quillet-cli [--keep-going] STEP...

Runs Quillet's commands as steps, in order, on one phonebook of 100 entries that starts
empty. Log lines go to standard error. The run stops at the first step that fails
(a fetch or push that fails, a file that cannot be read or written) unless --keep-going
is given. Exit status: 0 all steps succeeded, 1 a step failed, 2 usage error.

Steps:
  fetch ADDRESS   read the telephone's directory        quillet-cli fetch 10.0.0.5 print
  push ADDRESS    write the directory to the telephone  quillet-cli load backup.qlf push 10.0.0.5
  load FILE       load a .qlf phonebook file            quillet-cli load backup.qlf print
  save FILE       save the directory to a .qlf file     quillet-cli fetch 10.0.0.5 save backup.qlf
  insert ROW      insert an empty row at ROW (1-99)     quillet-cli load a.qlf insert 1 save a.qlf
  copy ROW        copy row ROW (a row without data is not copied)
                                                         quillet-cli load a.qlf copy 3 paste 1 save a.qlf
  paste ROW       paste the copied row at ROW (nothing is pasted before a copy)
                                                         quillet-cli load a.qlf copy 3 paste 10 save a.qlf
  delete ROW      delete row ROW                        quillet-cli load a.qlf delete 5 save a.qlf
  cleanup         remove empty rows between entries     quillet-cli load a.qlf cleanup save a.qlf
  sort            remove empty rows, sort by name       quillet-cli load a.qlf sort save a.qlf
  print           write the 100 entries to standard output in the file's format
                                                         quillet-cli load a.qlf print

Examples:
  backup:   quillet-cli fetch 10.0.0.5 save backup.qlf
  restore:  quillet-cli load backup.qlf push 10.0.0.5
  copy one telephone to two others:
            quillet-cli fetch 10.0.0.5 push 10.0.0.6 push 10.0.0.7
  sort a file:
            quillet-cli load phonebook.qlf sort save phonebook.qlf
)";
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
    return RunSteps(invocation, out, err);
}

}  // namespace quillet::cli
