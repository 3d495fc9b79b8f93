/*
 * Routes a ramiqo-cli call to the named subcommand and gives subcommands shared argument reading,
 * output and exit-status helpers. Each subcommand's static Registration stores its usage text and
 * handler in a map keyed by name. Main looks up that name, records the entry in current so
 * UsageError can print that subcommand's usage, removes --locale from the remaining arguments, and
 * calls the handler with the rest and the chosen regional settings. OpenEstimate runs the loading
 * pass with an observer that keeps the last refusal message, and Refuse later prints that message
 * in place of the generic kCufRefusal text.
 */
#include "estimate_viewer/cli/cli.h"

#include "common/console_text.h"
#include "estimate_viewer/trees/loading_pass.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

namespace ramiqo::cli {

namespace {

struct Command {
    std::string usage;
    Handler handler;
};

// A function-local static, so Registration objects in other files, built during static
// initialisation in any order, always find the map already constructed.
std::map<std::string, Command>& Registry() {
    static std::map<std::string, Command> commands;
    return commands;
}

// Null until Main has found the subcommand, so a usage error before that prints no usage line.
const Command* current = nullptr;

// The message of the last file OpenEstimate refused, reason included.
QString& LastRefusal() {
    static QString message;
    return message;
}

// Keeps the refusal the loading pass shows, for Refuse to print.
class RefusalKeeper : public LoadingObserver {
public:
    // Each refusal overwrites the previous one, so only the latest message of a pass is kept.
    void FileRefused(const QString& message) override { LastRefusal() = message; }
};

int Usage(std::FILE* to, int status) {
    common::WriteText(to, QStringLiteral("gebruik: ramiqo-cli OPDRACHT ... [--locale NAAM]\nopdrachten:\n"));
    // std::map iterates in key order, so the usage lines come out sorted by subcommand name.
    for (const auto& [name, command] : Registry())
        common::WriteText(to, QStringLiteral("  ") + QString::fromStdString(command.usage) + QLatin1Char('\n'));
    return status;
}

}  // namespace

Registration::Registration(const char* name, const char* usage, Handler handler) {
    // A second registration under the same name replaces the first.
    Registry()[name] = Command{usage, std::move(handler)};
}

QStringList Arguments::Positional(const QStringList& optionsWithValue) const {
    QStringList out;
    for (qsizetype i = 0; i < args_.size(); ++i) {
        const QString& a = args_[i];
        // Every argument starting with "--" is dropped, and for one listed in optionsWithValue the
        // next argument is dropped too; e.g. {"a.cuf", "--chapters", "3"} with {"--chapters"}
        // gives {"a.cuf"}, while without the list "3" would come back as positional.
        if (a.startsWith(QLatin1String("--"))) {
            if (optionsWithValue.contains(a)) ++i;  // skip its value
            continue;
        }
        out << a;
    }
    return out;
}

// Only an exact match counts, so "--all=1" is not the flag "--all".
bool Arguments::Flag(const QString& name) const { return args_.contains(name); }

bool Arguments::HasOption(const QString& name) const {
    for (const QString& a : args_)
        if (a == name || a.startsWith(name + QLatin1Char('='))) return true;
    return false;
}

QString Arguments::Option(const QString& name) const {
    for (qsizetype i = 0; i < args_.size(); ++i) {
        // The first occurrence wins; "--name" as the last argument yields an empty string, the
        // same as absent, which is why HasOption exists.
        if (args_[i] == name) return i + 1 < args_.size() ? args_[i + 1] : QString();
        if (args_[i].startsWith(name + QLatin1Char('='))) return args_[i].mid(name.size() + 1);
    }
    return {};
}

void Out(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }
void Out(const QString& text) { common::WriteText(stdout, text); }
void Err(const QString& text) { common::WriteText(stderr, text); }

int Refuse(const QString& message) {
    // The stored reason replaces the message only when the caller passes the generic refusal text
    // and OpenEstimate recorded a reason.
    const bool withReason = message == QLatin1String(kCufRefusal) && !LastRefusal().isEmpty();
    Err((withReason ? LastRefusal() : message) + QLatin1Char('\n'));
    return kExitRefused;
}

std::optional<long long> WholeNumber(const QString& text) {
    const QByteArray bytes = text.trimmed().toUtf8();
    const char* begin = bytes.constData();
    const char* const end = begin + bytes.size();
    // from_chars does not accept '+', so one leading '+' is skipped here; "+12" gives 12, while
    // "++12" and "-+3" give nullopt.
    if (begin != end && *begin == '+') ++begin;
    if (begin == end || *begin == '+' || (*begin == '-' && begin + 1 != end && begin[1] == '+')) return std::nullopt;
    long long value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Trailing text such as "12a" or "1.5" makes the whole value invalid.
    if (stop != end) return std::nullopt;
    // On overflow from_chars has still consumed all the digits, so e.g. "99999999999999999999"
    // reaches here and clamps to the long long maximum.
    if (error == std::errc::result_out_of_range)
        return *begin == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    if (error != std::errc()) return std::nullopt;
    return value;
}

int UsageError(const QString& message) {
    Err(message + QLatin1Char('\n'));
    if (current) Err(QStringLiteral("gebruik: ramiqo-cli %1\n").arg(QString::fromStdString(current->usage)));
    return kExitUsage;
}

int NotWritten(const std::exception& error) {
    Err(QString::fromUtf8(error.what()) + QLatin1Char('\n'));
    return kExitNotWritten;
}

std::optional<size_t> NodeNumber(const QString& text, int* status) {
    const std::optional<long long> value = WholeNumber(text);
    if (!value) {
        *status = UsageError(QStringLiteral("het knoopnummer is geen getal vanaf 0: %1").arg(text));
        return std::nullopt;
    }
    // Text that is not a number is a usage error (status 1), but a negative number or one above
    // the int maximum is a refusal (status 2).
    if (*value < 0 || *value > std::numeric_limits<int>::max()) {
        *status = Refuse(QStringLiteral("het knoopnummer moet een getal vanaf 0 zijn, niet %1").arg(text));
        return std::nullopt;
    }
    return static_cast<size_t>(*value);
}

const TreeNode* NodeAt(const std::vector<const TreeNode*>& nodes, size_t index, int* status) {
    if (index < nodes.size()) return nodes[index];
    *status = UsageError(QStringLiteral("de boom heeft knopen 0 tot en met %1").arg(nodes.size() - 1));
    return nullptr;
}

std::unique_ptr<EstimateSession> OpenEstimate(const QString& path, const RegionalSettings& settings) {
    auto session = std::make_unique<EstimateSession>(settings);
    session->SetCurrentFile(path);
    RefusalKeeper keeper;
    // Cleared before the pass so that a reason left over from an earlier open is never shown for
    // this file.
    LastRefusal().clear();
    // The keeper only has to outlive RunPass; on refusal no chapter tree is built.
    if (!session->RunPass(false, nullptr, &keeper)) return nullptr;
    session->BuildChapterTree();
    return session;
}

int Main(int argc, char** argv) {
    // Take the desktop's locale as the window's toolkit does, so the command
    // line reads and writes exactly what the window would.
    std::setlocale(LC_ALL, "");
    // With no subcommand the usage goes to stderr with status 1; asking for help sends it to
    // stdout with status 0.
    if (argc < 2) return Usage(stderr, kExitUsage);
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") return Usage(stdout, kExitOk);
    const auto it = Registry().find(name);
    if (it == Registry().end()) {
        Err(QStringLiteral("onbekende opdracht: %1\n").arg(QString::fromLocal8Bit(argv[1])));
        return Usage(stderr, kExitUsage);
    }
    current = &it->second;

    QStringList args;
    QString locale;
    bool hasLocale = false;
    // --locale may appear anywhere after the subcommand name, and a later one overrides an earlier
    // one.
    for (int i = 2; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--locale")) {
            if (i + 1 >= argc) return UsageError(QStringLiteral("--locale verwacht een naam"));
            locale = QString::fromLocal8Bit(argv[++i]);
            hasLocale = true;
        } else if (a.startsWith(QLatin1String("--locale="))) {
            // Skips the nine characters of "--locale=", e.g. "--locale=nl_NL" gives "nl_NL".
            locale = a.mid(9);
            hasLocale = true;
        } else {
            args << a;
        }
    }
    RegionalSettings settings = hasLocale ? RegionalSettings::FromName(locale) : RegionalSettings::System();
    const int status = it->second.handler(Arguments(std::move(args), std::move(settings)));
    std::fflush(stdout);
    return status;
}

}  // namespace ramiqo::cli
