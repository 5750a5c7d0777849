#pragma once
// The outcome of an operation that can fail on a file, the store or the
// printer: ok, or not, with an error that says what failed, where (the file)
// and why, in words a notice can show as they stand. One type for all of
// them, so a screen tells any failure the same way.
//
// An operation that gives something besides its outcome returns a struct
// derived from this one that carries it beside (the lines read, the pages
// printed, the store opened): ok, error and the test in an if stay the same
// everywhere, and such a result passes wherever a plain one is expected.
//
// Header only: the print plugin, which links none of the program's libraries,
// returns it too.

#include <QByteArray>
#include <QString>

namespace quillo {

// What kind of failure a result is, for those who act on the kind rather than
// read the words: the command line's exit code is one per kind.
enum class Failure {
    None,              // ok
    Other,             // anything not below
    Usage,             // the arguments or the input were wrong
    StoreUnreadable,   // the store cannot be opened or read (or is a newer program's)
    StoreNotWritable,  // the store refused a write or a commit
    OutputNotWritable, // a file (or the printer) could not be written in full
};

struct Result {
    bool ok = true;
    QString error;                // empty when ok
    Failure kind = Failure::None; // Other when a failure says no more
    explicit operator bool() const { return ok; }
    // The kind of this failure: Other where the maker named none.
    Failure failure() const {
        return ok ? Failure::None : kind == Failure::None ? Failure::Other : kind;
    }

    static Result failed(Failure kind, QString error) { return {false, std::move(error), kind}; }
};

// The content of a file made in memory (a PDF document), for the caller to
// write out whole: a writer that streams to the file itself cannot tell a
// full disk from success.
struct Document : Result {
    QByteArray bytes;
};

} // namespace quillo
