#pragma once
// Values of the build and of the running process: the version number and what is made of
// it, the prefix of received file pairs, the moment of the last letter of an incremental
// search and the kept text of the settlement search. Plain globals, one copy per binary.
// The income-line lists and per-code totals that the original kept here belong to the
// calculation modules that own them.

#include <QChar>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace melta {

inline constexpr std::int32_t kVersProg = 409;

// Version number: 409 is the version 4.09.
extern std::int32_t iVersProg;
// One-letter prefix of received file pairs: "F", or "Z" for files of salary programs.
extern QString sPrefPost;
// Moment of the last letter typed into an incremental search.
extern QDateTime dLastKey;
// Kept between two openings of the search by name of the person card.
extern QString sSearchPunkt;
// The text typed so far into an incremental search (the person list, the card's streets).
extern QString sSeekBuf;

// "версия 4.09": the version number divided by 100 with two decimals.
QString VersionLabel();
// The first decimal digit of the version number ("4").
QChar VersionDigit();
// A program of the system by its stem: "Blank_0" gives "Blank_04" (with the platform's
// executable suffix where the original had ".exe").
QString ProgramFileName(const QString& stem);
// A letter typed more than this part of a day after the previous one starts a new search.
inline constexpr double kSearchPauseDays = 0.00003;
// True when a letter typed at `now` extends the search text (and records the moment).
bool ExtendsSearch(const QDateTime& now);

}  // namespace melta
