// A preload library that records every call that changes a file below one folder, with the bytes written,
// so that a test can build each state a power cut could leave; and that can fail such calls from a point on,
// as a full disk, a failing disk or a read-only remount would.
//
// KM_FSREC_ROOT  the folder whose files are recorded (nothing is recorded without it)
// KM_FSREC_LOG   the log, appended to by every process (CrashLog.h reads it)
// KM_FSREC_FAULT a file naming a fault, read again whenever it changes:
//                "ERRNO KIND NTH SUBSTRING": from the NTH call of KIND (write, sync or any change) on a path
//                containing SUBSTRING on, fail it with ERRNO. A missing or empty file: no fault.

#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include "CrashLogFormat.h"

// Stands in front of the C library's file calls, checks them against a fault and logs those that
// changed something below the root. A typical wrapper resolves the real function, takes this lock,
// runs Setup, works out the path and asks Fails; then it either returns the error or makes the
// real call and hands a success to Record. Holding the lock over both the call and its record
// keeps the log in the order in which the threads' calls took effect. The lock is recursive, so a
// wrapper entered again on the same thread does not block on itself.
static pthread_mutex_t lock_ = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

// Releases the lock with the wrapped call's errno kept for its caller.
static void Unlock(void) {
    const int saved = errno;
    pthread_mutex_unlock(&lock_);
    errno = saved;
}

static int logFd_ = -2; // -2: not opened yet, -1: not recording
// Stored as realpath gives it, because the paths compared with it are resolved too; a root named
// through a symbolic link would otherwise match nothing.
static char root_[PATH_MAX];
static size_t rootLen_;

// ---- the real calls -----------------------------------------------------------------------------------

#define REAL(name) static __typeof__(name)* real_##name
// These pointers stay NULL until RESOLVE of the same name has run, so a function must resolve each
// one it may call, or that a helper calls for it.
REAL(open);
REAL(openat64);
REAL(write);
REAL(pwrite64);
REAL(ftruncate64);
REAL(fsync);
REAL(fdatasync);
REAL(sync);
REAL(syncfs);
REAL(renameat2);
REAL(unlinkat);
REAL(mkdirat);
REAL(fallocate64);
REAL(fopen);
REAL(fopen64);
REAL(mkstemp);
REAL(mkostemp);
REAL(mkstemps);
REAL(mkostemps);

// RTLD_NEXT looks for the name in the libraries loaded after this one. A plain call by name would
// come back to the wrapper here and recurse.
#define RESOLVE(name)                                                                                        \
    do {                                                                                                     \
        if (real_##name == NULL) {                                                                           \
            real_##name = (__typeof__(name)*)dlsym(RTLD_NEXT, #name);                                        \
        }                                                                                                    \
    } while (0)

// ---- the log ----------------------------------------------------------------------------------------------

static void Setup(void) {
    // Runs its body once per process; callers hold the lock, so two threads cannot both find -2.
    if (logFd_ != -2) {
        return;
    }
    // Set before the checks, so an early return leaves recording off for good instead of trying
    // again at each call.
    logFd_ = -1;
    const char* root = getenv("KM_FSREC_ROOT");
    const char* log = getenv("KM_FSREC_LOG");
    if (root == NULL || log == NULL || realpath(root, root_) == NULL) {
        return;
    }
    rootLen_ = strlen(root_);
    RESOLVE(open);
    // Opened through the real call, since the wrapper would enter Setup again. O_CLOEXEC keeps the
    // descriptor from a program started by exec, which opens the log for itself.
    logFd_ = real_open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

// The direct system call goes past the wrapped write, so logging a record does not start another
// pass through it.
static void RawWrite(const void* data, size_t size) {
    // One write per record: O_APPEND keeps the records of all processes whole and in one order.
    syscall(SYS_write, logFd_, data, size);
}

// The character after the prefix must end the path or be a slash: with root /a/b, /a/b and /a/b/c
// are below it and /a/bc is not. A root that was never set has length 0 and matches nothing.
static int Below(const char* path) {
    return rootLen_ > 0 && strncmp(path, root_, rootLen_) == 0 &&
           (path[rootLen_] == '/' || path[rootLen_] == 0);
}

// path made absolute and its folder resolved (the last part is kept as named, it may not exist).
static int Absolute(int dirfd, const char* path, char* out) {
    char joined[PATH_MAX * 2];
    if (path[0] == '/') {
        snprintf(joined, sizeof joined, "%s", path);
    } else if (dirfd == AT_FDCWD) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == NULL) {
            return 0;
        }
        snprintf(joined, sizeof joined, "%s/%s", cwd, path);
    } else {
        char link[64];
        char dir[PATH_MAX];
        // The link under /proc names the folder behind dirfd, which a relative path given to the
        // *at calls starts from.
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = readlink(link, dir, sizeof dir - 1);
        if (n <= 0) {
            return 0;
        }
        // readlink writes no terminator; the size passed to it leaves room for this one.
        dir[n] = 0;
        snprintf(joined, sizeof joined, "%s/%s", dir, path);
    }
    // Splits the path at its last slash so that only the folder has to exist: /r/x/../f gives the
    // folder /r/x/.., resolved to /r, and the result /r/f. A symbolic link as the last part is not
    // followed, which suits calls that act on the name itself.
    char* slash = strrchr(joined, '/');
    *slash = 0;
    char folder[PATH_MAX];
    // For a file directly under / the cut leaves an empty string, which realpath would refuse, so
    // / is passed instead.
    if (realpath(joined[0] != 0 ? joined : "/", folder) == NULL) {
        return 0;
    }
    // A folder of / is written as nothing, giving /f and not //f, and a result that does not fit
    // counts as a failure.
    const int n = snprintf(out, PATH_MAX, "%s/%s", strcmp(folder, "/") == 0 ? "" : folder, slash + 1);
    return n > 0 && n < PATH_MAX;
}

// Gives the name the open file has now, so after a rename it is the new one. For an unlinked file
// the kernel adds " (deleted)" to it.
static int FdPath(int fd, char* out) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, PATH_MAX - 1);
    if (n <= 0) {
        return 0;
    }
    out[n] = 0;
    return 1;
}

// Appends one record: the header, then path, path2 and data with no terminators, so a reader needs
// the lengths in the header to split them. A path of 10 characters, no path2 and 5 bytes of data
// give a size of the header plus 15. Called with the lock held, after the real call has succeeded.
static void Record(uint8_t op, uint64_t ino, uint64_t offset, uint64_t length, const char* path,
                   const char* path2, const void* data, uint64_t dataLen) {
    if (logFd_ < 0) {
        return;
    }
    KmFsRecord r;
    // Clears the padding between the fields too, as the struct is written out byte for byte.
    memset(&r, 0, sizeof r);
    r.op = op;
    r.pid = (int32_t)getpid();
    r.ino = ino;
    r.offset = offset;
    r.length = length;
    r.pathLen = path != NULL ? (uint32_t)strlen(path) : 0;
    r.path2Len = path2 != NULL ? (uint32_t)strlen(path2) : 0;
    r.dataLen = dataLen;
    r.size = (uint64_t)sizeof r + r.pathLen + r.path2Len + dataLen;
    // Header, names and data are gathered in one buffer because the record must go out in a single
    // write.
    char* buf = malloc(r.size);
    if (buf == NULL) {
        return;
    }
    memcpy(buf, &r, sizeof r);
    memcpy(buf + sizeof r, path, r.pathLen);
    memcpy(buf + sizeof r + r.pathLen, path2, r.path2Len);
    if (dataLen > 0) {
        memcpy(buf + sizeof r + r.pathLen + r.path2Len, data, dataLen);
    }
    RawWrite(buf, r.size);
    free(buf);
}

// The file behind fd when it is a regular file or folder below the root.
static int Tracked(int fd, char* path, struct stat* st) {
    // Leaves out pipes, sockets and terminals, and the log itself. Callers take the inode and the
    // old size from st, so they call this before the real operation. With recording off nothing is
    // tracked, and as callers ask Fails only for tracked files, no fault takes effect either.
    if (logFd_ < 0 || fd < 0 || fd == logFd_ || fstat(fd, st) != 0 ||
        !(S_ISREG(st->st_mode) || S_ISDIR(st->st_mode))) {
        return 0;
    }
    return FdPath(fd, path) && Below(path);
}

// ---- the fault ------------------------------------------------------------------------------------------

enum { kFaultWrite = 1, kFaultSync = 2, kFaultChange = 3 };
// The fault as last read, kept per process: each process counts its own calls in seen. An err of 0
// means no fault, whatever the other fields hold.
static struct {
    struct timespec mtime;
    int loaded;
    int err;
    int kind;
    long nth;
    long seen;
    char substring[PATH_MAX];
} fault_;

static void LoadFault(void) {
    const char* file = getenv("KM_FSREC_FAULT");
    struct stat st;
    if (file == NULL || stat(file, &st) != 0) {
        // Forgetting that a file was loaded makes the next one count as new, even if it carries
        // the same time as the one removed.
        fault_.err = 0;
        fault_.loaded = 0;
        return;
    }
    // An unchanged file must not be read again, because loading sets seen back to 0 and the NTH
    // call would then never be reached.
    if (fault_.loaded && st.st_mtim.tv_sec == fault_.mtime.tv_sec &&
        st.st_mtim.tv_nsec == fault_.mtime.tv_nsec) {
        return;
    }
    fault_.loaded = 1;
    fault_.mtime = st.st_mtim;
    // Stays 0 until the whole text has been understood, so a file that cannot be opened, is empty
    // or does not parse means no fault.
    fault_.err = 0;
    fault_.seen = 0;
    RESOLVE(open);
    const int fd = real_open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    char text[PATH_MAX + 64];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) {
        return;
    }
    text[n] = 0;
    char kind[16];
    int err = 0;
    fault_.substring[0] = 0;
    // Three fields are enough: without SUBSTRING the empty string matches each path below the
    // root. The substring ends at the first white space, and the width of 4095 leaves room for its
    // terminator.
    if (sscanf(text, "%d %15s %ld %4095s", &err, kind, &fault_.nth, fault_.substring) < 3) {
        return;
    }
    // A word other than write or sync selects every kind of change.
    fault_.kind = strcmp(kind, "write") == 0  ? kFaultWrite
                  : strcmp(kind, "sync") == 0 ? kFaultSync
                                              : kFaultChange;
    fault_.err = err;
}

// Whether this call of kind on path fails; sets errno when it does.
static int Fails(int kind, const char* path) {
    // Looked up at each call, so a test can bring in or lift a fault while the program runs.
    LoadFault();
    // A change fault matches writes, syncs and changes of names alike, while a write or sync fault
    // matches only its own kind. Calls that do not match are not counted.
    if (fault_.err == 0 || (fault_.kind != kFaultChange && fault_.kind != kind) || !Below(path) ||
        strstr(path, fault_.substring) == NULL) {
        return 0;
    }
    // With NTH 3 the first two matching calls pass and the third fails. The count is not reset, so
    // the later ones fail as well until the file changes or goes.
    if (++fault_.seen < fault_.nth) {
        return 0;
    }
    errno = fault_.err;
    return 1;
}

// ---- writes ---------------------------------------------------------------------------------------------

static ssize_t WriteAt(int fd, const void* data, size_t size, off_t offset, int positioned) {
    char path[PATH_MAX];
    struct stat st;
    const int tracked = Tracked(fd, path, &st);
    // Decided before the real call, so a failed write leaves the file and its position untouched.
    if (tracked && Fails(kFaultWrite, path)) {
        return -1;
    }
    ssize_t n;
    if (positioned) {
        n = real_pwrite64(fd, data, size, offset);
    } else {
        n = real_write(fd, data, size);
    }
    if (tracked && n > 0) {
        // The offset of a plain write is worked out afterwards, because with O_APPEND the kernel
        // moves to the end only as it writes. Appending 20 bytes to a file of 100 leaves the
        // position at 120, and 120 - 20 gives 100.
        const off_t at = positioned ? offset : lseek(fd, 0, SEEK_CUR) - n;
        // Logs the n bytes taken and not the size asked for, so a short write is recorded as
        // short.
        Record(kFsWrite, (uint64_t)st.st_ino, (uint64_t)at, (uint64_t)n, path, NULL, data, (uint64_t)n);
    }
    return n;
}

ssize_t write(int fd, const void* data, size_t size) {
    // Both pointers are resolved because WriteAt chooses between them.
    RESOLVE(write);
    RESOLVE(pwrite64);
    pthread_mutex_lock(&lock_);
    Setup();
    const ssize_t n = WriteAt(fd, data, size, 0, 0);
    Unlock();
    return n;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    RESOLVE(write);
    RESOLVE(pwrite64);
    pthread_mutex_lock(&lock_);
    Setup();
    const ssize_t n = WriteAt(fd, data, size, offset, 1);
    Unlock();
    return n;
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    return pwrite(fd, data, size, offset);
}

// Joins the parts into one buffer, so a gathered write is one call for the fault count and one
// record in the log. Parts of 3 and 5 bytes give a total of 8, with the second copied to offset 3.
static ssize_t Gathered(int fd, const struct iovec* iov, int count, off_t offset, int positioned) {
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        total += iov[i].iov_len;
    }
    // malloc(0) may return NULL, which would be taken for a lack of memory.
    char* buf = malloc(total > 0 ? total : 1);
    if (buf == NULL) {
        errno = ENOMEM;
        return -1;
    }
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        memcpy(buf + at, iov[i].iov_base, iov[i].iov_len);
        at += iov[i].iov_len;
    }
    RESOLVE(write);
    RESOLVE(pwrite64);
    pthread_mutex_lock(&lock_);
    Setup();
    const ssize_t n = WriteAt(fd, buf, total, offset, positioned);
    // errno is kept over both the unlock and the free, which Unlock alone would not cover.
    const int saved = errno;
    pthread_mutex_unlock(&lock_);
    free(buf);
    errno = saved;
    return n;
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    return Gathered(fd, iov, count, 0, 0);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset) {
    return Gathered(fd, iov, count, offset, 1);
}

ssize_t pwritev64(int fd, const struct iovec* iov, int count, off_t offset) {
    return Gathered(fd, iov, count, offset, 1);
}

static int Resize(int fd, off_t length) {
    RESOLVE(ftruncate64);
    pthread_mutex_lock(&lock_);
    Setup();
    char path[PATH_MAX];
    struct stat st;
    const int tracked = Tracked(fd, path, &st);
    int rc;
    // A change of length counts as a write for the fault, so it moves the NTH write on by one.
    if (tracked && Fails(kFaultWrite, path)) {
        rc = -1;
    } else {
        rc = real_ftruncate64(fd, length);
        if (tracked && rc == 0) {
            // For this kind of record length is the new size of the file, and no data follows.
            Record(kFsTruncate, (uint64_t)st.st_ino, 0, (uint64_t)length, path, NULL, NULL, 0);
        }
    }
    Unlock();
    return rc;
}

int ftruncate(int fd, off_t length) {
    return Resize(fd, length);
}

int ftruncate64(int fd, off_t length) {
    return Resize(fd, length);
}

static int ResizePath(const char* file, off_t length) {
    RESOLVE(open);
    // Uses the real open, so this step is neither recorded nor counted as a change; Resize then
    // treats the descriptor like that of ftruncate.
    const int fd = real_open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int rc = Resize(fd, length);
    // close may overwrite the errno that Resize left for the caller.
    const int saved = errno;
    close(fd);
    errno = saved;
    return rc;
}

int truncate(const char* file, off_t length) {
    return ResizePath(file, length);
}

int truncate64(const char* file, off_t length) {
    return ResizePath(file, length);
}

static int Allocate(int fd, int mode, off_t offset, off_t length) {
    RESOLVE(fallocate64);
    pthread_mutex_lock(&lock_);
    Setup();
    char path[PATH_MAX];
    struct stat st;
    const int tracked = Tracked(fd, path, &st);
    int rc;
    if (tracked && Fails(kFaultWrite, path)) {
        rc = -1;
    } else {
        rc = real_fallocate64(fd, mode, offset, length);
        struct stat after;
        // Only a changed size is logged. Allocating 4096 bytes for an empty file gives a truncate
        // record of length 4096, while a mode that keeps the size gives none.
        if (tracked && rc == 0 && fstat(fd, &after) == 0 && after.st_size != st.st_size) {
            Record(kFsTruncate, (uint64_t)st.st_ino, 0, (uint64_t)after.st_size, path, NULL, NULL, 0);
        }
    }
    Unlock();
    return rc;
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    return Allocate(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off_t offset, off_t length) {
    return Allocate(fd, mode, offset, length);
}

// Copies between files go through the recorded write, so the log holds their bytes.
ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t size, unsigned flags) {
    (void)in;
    (void)inOffset;
    (void)out;
    (void)outOffset;
    (void)size;
    (void)flags;
    // EXDEV is what the kernel may answer for files on different file systems, so callers prepared
    // for that go on to copy by reading and writing.
    errno = EXDEV;
    return -1;
}

// ---- syncs ----------------------------------------------------------------------------------------------

static int Sync(int fd, int data) {
    RESOLVE(fsync);
    RESOLVE(fdatasync);
    pthread_mutex_lock(&lock_);
    Setup();
    char path[PATH_MAX];
    struct stat st;
    const int tracked = Tracked(fd, path, &st);
    int rc;
    if (tracked && Fails(kFaultSync, path)) {
        rc = -1;
    } else {
        rc = data ? real_fdatasync(fd) : real_fsync(fd);
        // Only a sync that succeeded is logged, since a failed one gives no promise about what
        // reached the disk.
        if (tracked && rc == 0) {
            // Folders get their own kind of record: syncing a folder concerns the names in it,
            // syncing a file its contents.
            Record(S_ISDIR(st.st_mode) ? kFsSyncFolder : kFsSync, (uint64_t)st.st_ino, 0, 0, path, NULL, NULL,
                   0);
        }
    }
    Unlock();
    return rc;
}

int fsync(int fd) {
    return Sync(fd, 0);
}

int fdatasync(int fd) {
    return Sync(fd, 1);
}

void sync(void) {
    RESOLVE(sync);
    pthread_mutex_lock(&lock_);
    Setup();
    real_sync();
    // Carries no path or inode, as the call is not about one file.
    Record(kFsSyncAll, 0, 0, 0, NULL, NULL, NULL, 0);
    pthread_mutex_unlock(&lock_);
}

int syncfs(int fd) {
    RESOLVE(syncfs);
    pthread_mutex_lock(&lock_);
    Setup();
    const int rc = real_syncfs(fd);
    if (rc == 0) {
        Record(kFsSyncAll, 0, 0, 0, NULL, NULL, NULL, 0);
    }
    Unlock();
    return rc;
}

// ---- opens ----------------------------------------------------------------------------------------------

static int Open(int dirfd, const char* file, int flags, mode_t mode) {
    RESOLVE(openat64);
    pthread_mutex_lock(&lock_);
    Setup();
    char path[PATH_MAX];
    // Opens that can only read go straight through, with no record and no fault.
    const int changes = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    const int tracked = logFd_ >= 0 && changes && Absolute(dirfd, file, path) && Below(path);
    struct stat before;
    // Has to be asked before the real open: after O_CREAT the file exists in either case, and its
    // old size is gone after O_TRUNC.
    const int existed = tracked && lstat(path, &before) == 0;
    int fd;
    // An open counts as a change and not as a write, so it does not move the count of a write
    // fault.
    if (tracked && (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) && Fails(kFaultChange, path)) {
        fd = -1;
    } else {
        fd = real_openat64(dirfd, file, flags, mode);
    }
    struct stat st;
    if (tracked && fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A new file gives a create record. An old one of 40 bytes opened with O_TRUNC gives a
        // truncate to 0; if it was already empty, or is opened without O_TRUNC, nothing changed
        // and nothing is logged.
        if (!existed) {
            Record(kFsCreate, (uint64_t)st.st_ino, 0, 0, path, NULL, NULL, 0);
        } else if ((flags & O_TRUNC) && before.st_size > 0) {
            Record(kFsTruncate, (uint64_t)st.st_ino, 0, 0, path, NULL, NULL, 0);
        }
    }
    Unlock();
    return fd;
}

// The caller passes a mode only with flags that can create a file; reading the argument in other
// cases would be undefined. The macro declares mode in the function that uses it.
#define MODE_ARG(flags)                                                                                      \
    mode_t mode = 0;                                                                                         \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                                 \
        va_list ap;                                                                                          \
        va_start(ap, flags);                                                                                 \
        mode = (mode_t)va_arg(ap, int);                                                                      \
        va_end(ap);                                                                                          \
    }

int open(const char* file, int flags, ...) {
    MODE_ARG(flags);
    return Open(AT_FDCWD, file, flags, mode);
}

int open64(const char* file, int flags, ...) {
    MODE_ARG(flags);
    return Open(AT_FDCWD, file, flags, mode);
}

int openat(int dirfd, const char* file, int flags, ...) {
    MODE_ARG(flags);
    return Open(dirfd, file, flags, mode);
}

int openat64(int dirfd, const char* file, int flags, ...) {
    MODE_ARG(flags);
    return Open(dirfd, file, flags, mode);
}

// The C library's fortified headers send opens without a mode to these __*_2 names, so they need
// wrapping like the plain ones.
int __open_2(const char* file, int flags) {
    return Open(AT_FDCWD, file, flags, 0);
}

int __open64_2(const char* file, int flags) {
    return Open(AT_FDCWD, file, flags, 0);
}

int __openat_2(int dirfd, const char* file, int flags) {
    return Open(dirfd, file, flags, 0);
}

int __openat64_2(int dirfd, const char* file, int flags) {
    return Open(dirfd, file, flags, 0);
}

int creat(const char* file, mode_t mode) {
    return Open(AT_FDCWD, file, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int creat64(const char* file, mode_t mode) {
    return Open(AT_FDCWD, file, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

// Streams and temporary files open inside the C library, past the calls above: what they made is
// recorded once they are open.
static void Opened(int fd, const char* path, int existed, off_t sizeBefore, int truncates) {
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (!existed) {
            Record(kFsCreate, (uint64_t)st.st_ino, 0, 0, path, NULL, NULL, 0);
        } else if (truncates && sizeBefore > 0) {
            Record(kFsTruncate, (uint64_t)st.st_ino, 0, 0, path, NULL, NULL, 0);
        }
    }
}

static FILE* OpenStream(const char* file, const char* mode, int large) {
    RESOLVE(fopen);
    RESOLVE(fopen64);
    pthread_mutex_lock(&lock_);
    Setup();
    char path[PATH_MAX];
    // Of the stream modes only plain reading lacks all of w, a and +; r+ counts as a change
    // although it creates nothing.
    const int changes = strpbrk(mode, "wa+") != NULL;
    const int tracked = logFd_ >= 0 && changes && Absolute(AT_FDCWD, file, path) && Below(path);
    struct stat before;
    const int existed = tracked && lstat(path, &before) == 0;
    FILE* f;
    if (tracked && Fails(kFaultChange, path)) {
        f = NULL;
    } else {
        f = large ? real_fopen64(file, mode) : real_fopen(file, mode);
    }
    if (tracked && f != NULL) {
        // before is filled only if the file existed, hence the 0. Only a mode starting with w
        // empties the file; a and r+ keep its contents.
        Opened(fileno(f), path, existed, existed ? before.st_size : 0, mode[0] == 'w');
    }
    Unlock();
    return f;
}

FILE* fopen(const char* file, const char* mode) {
    return OpenStream(file, mode, 0);
}

FILE* fopen64(const char* file, const char* mode) {
    return OpenStream(file, mode, 1);
}

// Takes the name from the descriptor and logs a creation without asking whether the file existed,
// because the mkstemp family always makes a new one. A failed call's -1 is not tracked and is
// passed on.
static int Temporary(int fd) {
    char path[PATH_MAX];
    struct stat st;
    if (Tracked(fd, path, &st)) {
        Opened(fd, path, 0, 0, 0);
    }
    return fd;
}

// The real call is the macro's argument, so it runs inside the lock, between Setup and Unlock. The
// macro also returns, so it must come last in its function, after RESOLVE.
#define TEMPORARY(call)                                                                                      \
    pthread_mutex_lock(&lock_);                                                                              \
    Setup();                                                                                                 \
    const int fd = Temporary(call);                                                                          \
    Unlock();                                                                                                \
    return fd;

int mkstemp(char* pattern) {
    RESOLVE(mkstemp);
    TEMPORARY(real_mkstemp(pattern));
}

int mkostemp(char* pattern, int flags) {
    RESOLVE(mkostemp);
    TEMPORARY(real_mkostemp(pattern, flags));
}

int mkstemps(char* pattern, int suffix) {
    RESOLVE(mkstemps);
    TEMPORARY(real_mkstemps(pattern, suffix));
}

int mkostemps(char* pattern, int suffix, int flags) {
    RESOLVE(mkostemps);
    TEMPORARY(real_mkostemps(pattern, suffix, flags));
}

// ---- names ----------------------------------------------------------------------------------------------

static int Rename(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    RESOLVE(renameat2);
    pthread_mutex_lock(&lock_);
    Setup();
    char a[PATH_MAX];
    char b[PATH_MAX];
    // One side below the root is enough, so moves into and out of the folder are recorded too.
    const int tracked =
        logFd_ >= 0 && Absolute(fromDir, from, a) && Absolute(toDir, to, b) && (Below(a) || Below(b));
    int rc;
    // The fault is matched against the new name when that is below the root, else against the old
    // one. Replacing a file by a temporary one is thus matched by the name of the file replaced.
    if (tracked && Fails(kFaultChange, Below(b) ? b : a)) {
        rc = -1;
    } else {
        rc = real_renameat2(fromDir, from, toDir, to, flags);
        if (tracked && rc == 0) {
            Record(kFsRename, 0, 0, 0, a, b, NULL, 0);
        }
    }
    Unlock();
    return rc;
}

int rename(const char* from, const char* to) {
    return Rename(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    return Rename(fromDir, from, toDir, to, 0);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return Rename(fromDir, from, toDir, to, flags);
}

static int Unlink(int dirfd, const char* file, int flags) {
    RESOLVE(unlinkat);
    pthread_mutex_lock(&lock_);
    Setup();
    char path[PATH_MAX];
    const int tracked = logFd_ >= 0 && Absolute(dirfd, file, path) && Below(path);
    int rc;
    if (tracked && Fails(kFaultChange, path)) {
        rc = -1;
    } else {
        rc = real_unlinkat(dirfd, file, flags);
        if (tracked && rc == 0) {
            // The flag that makes unlinkat remove a folder also selects the kind of record.
            Record((flags & AT_REMOVEDIR) ? kFsRemoveFolder : kFsUnlink, 0, 0, 0, path, NULL, NULL, 0);
        }
    }
    Unlock();
    return rc;
}

int unlink(const char* file) {
    return Unlink(AT_FDCWD, file, 0);
}

int unlinkat(int dirfd, const char* file, int flags) {
    return Unlink(dirfd, file, flags);
}

int rmdir(const char* file) {
    return Unlink(AT_FDCWD, file, AT_REMOVEDIR);
}

int remove(const char* file) {
    struct stat st;
    // lstat looks at a symbolic link itself, so a link to a folder is unlinked as a file and not
    // treated as a folder. If it fails, Unlink makes the attempt and sets the errno.
    if (lstat(file, &st) == 0 && S_ISDIR(st.st_mode)) {
        return Unlink(AT_FDCWD, file, AT_REMOVEDIR);
    }
    return Unlink(AT_FDCWD, file, 0);
}

static int MakeFolder(int dirfd, const char* file, mode_t mode) {
    RESOLVE(mkdirat);
    pthread_mutex_lock(&lock_);
    Setup();
    char path[PATH_MAX];
    // Works before the folder exists, because Absolute resolves only the parent and keeps the last
    // part as given.
    const int tracked = logFd_ >= 0 && Absolute(dirfd, file, path) && Below(path);
    int rc;
    if (tracked && Fails(kFaultChange, path)) {
        rc = -1;
    } else {
        rc = real_mkdirat(dirfd, file, mode);
        if (tracked && rc == 0) {
            Record(kFsMakeFolder, 0, 0, 0, path, NULL, NULL, 0);
        }
    }
    Unlock();
    return rc;
}

int mkdir(const char* file, mode_t mode) {
    return MakeFolder(AT_FDCWD, file, mode);
}

int mkdirat(int dirfd, const char* file, mode_t mode) {
    return MakeFolder(dirfd, file, mode);
}
