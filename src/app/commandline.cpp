/*
 * Turns the program's arguments into an exit code, or into nothing when the window should start.
 * runCommand parses the options before the command's name itself, looks the name up in kCommands
 * and hands the remaining arguments to that entry's run function. The same table feeds usageText,
 * so the lookup and the help list the same commands. Wrong arguments go through usage, which
 * prints to standard error, while requested help goes to standard output.
 */
#include "commandline.h"

#include "app/exportcommand.h"
#include "app/headofficecommand.h"

#include <QCommandLineParser>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Every command. A new one is one entry: its name, its usage and its run.
const Command kCommands[] = {
    {u"export"_s, &exportUsage, &runExport},
    {u"headoffice"_s, &headOfficeUsage, &runHeadOffice},
};

// The match is exact and case-sensitive. The pointer leads into the static table, so the caller
// does not own it; an unknown or empty name gives null.
const Command* findCommand(const QString& name) {
    for (const Command& command : kCommands)
        if (command.name == name)
            return &command;
    return nullptr;
}

void print(std::FILE* to, const QString& text) {
    std::fputs(text.toUtf8().constData(), to);
}

QString usageText(const QString& only) {
    QString text = u"使い方 (usage):\n"_s;
    if (only.isEmpty())
        text += u"  quillo                 タイムレコーダーを起動します (start the time clock)\n"_s;
    for (const Command& command : kCommands) {
        if (!only.isEmpty() && command.name != only)
            continue;
        // For export, a line "X" becomes "  quillo export X", while a line starting with a blank
        // only gains two more blanks and so stays under the line it explains.
        for (const QString& line : command.usage())
            text += (line.startsWith(u' ') ? u"  "_s : u"  quillo "_s + command.name + u' ') +
                    line + u'\n';
    }
    if (only.isEmpty()) {
        text += u"  quillo --version       版を表示します (the version)\n"_s
                u"  quillo --help          この説明を表示します (this help)\n"_s;
    }
    text += u"終了コード (exit codes):\n"_s
            u"  0  終わりました (done)\n"_s
            u"  1  ほかの理由で失敗しました (failed for another reason)\n"_s
            u"  2  指定が正しくありません (wrong arguments)\n"_s
            u"  3  設定データを読めません、または新しい版の設定データです\n"_s
            u"     (the store cannot be read, or a newer program wrote it)\n"_s
            u"  4  書き出し先に書けません (the output cannot be written)\n"_s;
    return text;
}

int usage(const QString& wrong, const QString& command = {}) {
    print(stderr, u"quillo: "_s + wrong + u"\n\n"_s + usageText(command));
    return kExitUsage;
}

} // namespace

int exitCode(Failure kind) {
    switch (kind) {
    case Failure::None:
        return kExitDone;
    case Failure::Usage:
        return kExitUsage;
    case Failure::StoreUnreadable:
        return kExitStoreUnreadable;
    case Failure::OutputNotWritable:
        return kExitOutputNotWritable;
    // Both kinds leave the switch and share the general code 1.
    case Failure::StoreNotWritable:
    case Failure::Other:
        break;
    }
    return kExitOther;
}

int failed(const Result& result, const QString& command) {
    if (result.failure() == Failure::Usage)
        return usage(result.error, command);
    print(stderr, u"quillo: "_s + result.error + u'\n');
    return exitCode(result.failure());
}

std::optional<int> runCommand(int argc, char** argv) {
    if (argc < 2)
        return std::nullopt;
    QStringList arguments;
    // The program's name at index 0 is kept because parse() skips the first entry.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // What follows the command's name is the command's to read.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(u"version"_s);
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(u"command"_s, QString());
    // parse() reports an error by returning false, where process() would end the program itself,
    // so the refusal keeps this file's wording and exit code.
    if (!parser.parse(arguments))
        return usage(u"指定が正しくありません（"_s + parser.errorText() + u"）"_s);
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(help) || parser.isSet(version)) {
        if (!positional.isEmpty() || (parser.isSet(help) && parser.isSet(version)))
            return usage(u"--help と --version はそれだけで指定してください"_s);
        if (parser.isSet(version))
            print(stdout, u"quillo "_s + QStringLiteral(QUILLO_VERSION) + u'\n');
        else
            print(stdout, usageText({}));
        return kExitDone;
    }
    // value(0) gives an empty string when no positional argument is left, as after a lone "--",
    // and that is refused as an unknown command.
    const Command* command = findCommand(positional.value(0));
    if (!command)
        return usage(u"知らないコマンドです（"_s + positional.value(0) + u"）"_s);
    const QStringList rest = positional.mid(1);
    // For "quillo export --help" the parser leaves "--help" among the positional arguments, so it
    // is recognised here, and only when it stands alone; otherwise the command receives it.
    if (rest == QStringList{u"--help"_s} || rest == QStringList{u"-h"_s}) {
        print(stdout, usageText(command->name));
        return kExitDone;
    }
    return command->run(rest, argv);
}

} // namespace quillo
