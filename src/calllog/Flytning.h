#pragma once

#include <string>

#include "calllog/Opkald.h"
#include "common/Udfald.h"

// A call moved to another month is appended there before its old record is marked deleted. A cut between
// the two would leave it active in both months and counted twice, so a note of the move is written in the
// data folder before it and cleared after it, and the next loading of the call overview finishes a move
// that the note says was left halfway.
namespace km {

class Opkaldsdata;

// The note's file in the data folder mappe (which ends with a separator).
std::string FlytningsNote(const std::string& mappe);

// Notes the move of old to neu, on disk when it returns; the failure names the file.
Udfald BegyndFlytning(const Opkaldsdata& data, const TOpkald& old, const TOpkald& neu);
// The move is over, finished or taken back.
void AfslutFlytning(const Opkaldsdata& data);
// A move the note holds: when the new record is in its month, the old one is marked deleted in its own;
// either way the note is then cleared. Nothing happens without a note. Throws DatafilFejl on a read or
// write failure of a data file; the note then stays for the next time.
void FuldfoerFlytning(const Opkaldsdata& data);

} // namespace km
