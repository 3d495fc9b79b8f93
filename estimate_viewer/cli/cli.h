#pragma once
// ramiqo-cli: one program, one subcommand per file cmd_<name>.cpp. A subcommand
// registers itself with a static Registration; the framework takes the common
// option `--locale NAME` off the arguments before the subcommand sees them.

#include "estimate_viewer/cuf/regional_settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ramiqo {
class EstimateSession;
class TreeNode;
}

namespace ramiqo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitRefused = 2;
// A working file or the result could not be written.
inline constexpr int kExitNotWritten = 4;

// What a subcommand gets: its arguments (without the subcommand's name and
// without --locale) and the regional settings to format with.
class Arguments {
public:
    Arguments(QStringList args, RegionalSettings settings)
        : args_(std::move(args)), settings_(std::move(settings)) {}

    // Arguments that are not options nor option values, in order.
    QStringList Positional(const QStringList& optionsWithValue = {}) const;
    bool Flag(const QString& name) const;  // e.g. "--all"
    // Value of "--name VALUE" or "--name=VALUE"; nullopt-like empty when absent.
    bool HasOption(const QString& name) const;
    QString Option(const QString& name) const;
    const QStringList& All() const { return args_; }
    const RegionalSettings& Settings() const { return settings_; }

private:
    QStringList args_;
    RegionalSettings settings_;
};

using Handler = std::function<int(const Arguments& args)>;

// static ramiqo::cli::Registration reg{"tree", "tree FILE [--chapters N]", &RunTree};
struct Registration {
    Registration(const char* name, const char* usage, Handler handler);
};

// Output helpers: UTF-8 bytes, no conversion of line ends.
void Out(std::string_view bytes);
void Out(const QString& text);
void Err(const QString& text);

// The refusal of a file or of a value: the message on stderr, exit status 2.
// For kCufRefusal after OpenEstimate refused a file, the reason the loading
// pass gave follows on a second line.
int Refuse(const QString& message);
// A wrong call: the message and the subcommand's usage on stderr, exit status 1.
int UsageError(const QString& message);
// Writing failed: the reason on stderr, exit status 4.
int NotWritten(const std::exception& error);

// Opens an estimate as the window does: display pass, then the chapter tree
// at depth 1. nullptr when the file is refused (then: return Refuse(kCufRefusal)).
std::unique_ptr<EstimateSession> OpenEstimate(const QString& path, const RegionalSettings& settings);

// A whole number given on the command line; nullopt when the text is none.
// Numbers beyond what a long long holds come back as its smallest or largest
// value, so that a range check refuses them instead of wrapping around.
std::optional<long long> WholeNumber(const QString& text);

// A line-tree node number as `tree` lists them (0 the root, then depth first);
// nullopt once the wrong call or the refusal has been printed, its exit status
// in *status. Read before the file is opened where a subcommand can.
std::optional<size_t> NodeNumber(const QString& text, int* status);
// The node with that number in `nodes` (the line tree depth first); nullptr
// once the usage error has been printed, its exit status in *status.
const TreeNode* NodeAt(const std::vector<const TreeNode*>& nodes, size_t index, int* status);

int Main(int argc, char** argv);

}  // namespace ramiqo::cli
