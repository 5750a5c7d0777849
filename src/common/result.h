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

#include <QString>

namespace quillo {

struct Result {
    bool ok = true;
    QString error; // empty when ok
    explicit operator bool() const { return ok; }
};

} // namespace quillo
