/*
 * Builds the store's failures as a kind and a finished Japanese sentence. Most end with the file
 * and the reason in brackets, joined by one helper; the version and damage notices word their own
 * brackets. Nothing here touches the file, so what a sentence says of its state must be made true
 * by the caller.
 */
#include "storetexts.h"

using namespace Qt::StringLiterals;

namespace quillo::storetexts {
namespace {

// Full-width brackets and colon, so it follows Japanese text without a space: file a.db and reason
// X give （a.db：X）.
QString where(const QString& file, const QString& reason) {
    return u"（"_s + file + u"："_s + reason + u"）"_s;
}

} // namespace

Result cannotOpen(const QString& file, const QString& reason) {
    return Result::failed(Failure::StoreUnreadable,
                          u"設定データを開けません"_s + where(file, reason));
}

Result cannotRead(const QString& file, const QString& reason) {
    return Result::failed(Failure::StoreUnreadable,
                          u"設定データを読み込めません"_s + where(file, reason));
}

Result cannotWrite(const QString& file, const QString& reason) {
    return Result::failed(Failure::StoreNotWritable,
                          u"設定データに書き込めません"_s + where(file, reason));
}

// Takes no reason, so the brackets hold the file alone.
Result damagedAndStuck(const QString& file) {
    return Result::failed(Failure::StoreUnreadable,
                          u"設定データが壊れていて、退避もできません（"_s + file + u"）"_s);
}

// With a file at 9 and a program at 7, the text says the file has 形式 9 and this version reads up
// to 形式 7.
Result newerVersion(const QString& file, int fileVersion, int ownVersion) {
    return Result::failed(Failure::StoreUnreadable,
                          u"設定データは新しい版のプログラムで作られているため、使えません（"_s +
                              file + u"：形式 "_s + QString::number(fileVersion) +
                              u"、この版が使えるのは形式 "_s + QString::number(ownVersion) +
                              u" まで）。ファイルはそのままです。"_s);
}

Result olderVersion(const QString& file, int fileVersion, int ownVersion) {
    return Result::failed(Failure::StoreUnreadable,
                          u"設定データの形式が古いため、読み込めません（"_s + file + u"：形式 "_s +
                              QString::number(fileVersion) + u"、必要なのは形式 "_s +
                              QString::number(ownVersion) +
                              u"）。先にプログラムを一度起動して、形式を更新してください。"_s);
}

Result stepFailed(const QString& file, int toVersion, const QString& reason) {
    // toVersion is the version the step was to reach, not the one the file still has.
    return Result::failed(Failure::StoreUnreadable,
                          u"設定データを形式 "_s + QString::number(toVersion) +
                              u" に更新できません"_s + where(file, reason) +
                              u"。ファイルは更新前のままです。"_s);
}

Result cannotBackUp(const QString& copy, const QString& reason) {
    // The kind is that of an output, unlike the others, and the path named is the copy's, not the
    // store's.
    return Result::failed(Failure::OutputNotWritable,
                          u"設定データのバックアップを作れません"_s + where(copy, reason));
}

QString noFile() {
    return u"ファイルがありません"_s;
}

QString notAStore() {
    return u"設定データではありません"_s;
}

} // namespace quillo::storetexts
