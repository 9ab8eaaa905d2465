#pragma once

// One record of the file-system log that fsrecord.c writes and CrashLog reads: this header, then the path,
// the second path (a rename's target) and the bytes written.

#include <stdint.h>

enum KmFsOp {
    kFsWrite = 1,        // ino, offset, bytes
    kFsTruncate = 2,     // ino, length: the new size
    kFsCreate = 3,       // path, ino: a new file linked at path
    kFsRename = 4,       // path -> path2
    kFsUnlink = 5,       // path
    kFsMakeFolder = 6,   // path
    kFsRemoveFolder = 7, // path
    kFsSync = 8,         // ino: the file's bytes and size are on disk
    kFsSyncFolder = 9,   // path: the folder's names are on disk
    kFsSyncAll = 10,     // everything is on disk
    kFsMark = 11,        // path: a note of the test's, between two steps of a flow
};

typedef struct {
    uint64_t size; // of the whole record
    uint8_t op;
    uint8_t pad[3];
    int32_t pid;
    uint64_t ino;
    uint64_t offset;
    uint64_t length;
    uint32_t pathLen;
    uint32_t path2Len;
    uint64_t dataLen;
} KmFsRecord;
