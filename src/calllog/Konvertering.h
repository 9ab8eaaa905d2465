#pragma once

// Old data: the import of the first version's monthly text logs ("km031998.log") into the data files,
// and the repair of price texts written by earlier versions ("Kr. 01,25" becomes "1,25").

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/DateTime.h"
#include "common/DurableFiles.h"
#include "common/Udfald.h"

namespace km {

// A call of a log file that cannot be read (a date line or a duration), or a file that cannot be read
// or written. The text is the user's message.
class KonverteringsFejl : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The date of a log's date line ("Mandag d. 2.3.1998"). Throws EConvertError when it holds no date.
TDateTime LaesLogDato(std::string_view linje);

// What a long import tells its window: the message field's text, and the progress bar.
struct ImportFremskridt {
    std::function<void(const std::string& tekst)> besked;
    std::function<void(int position, int maks)> position;
    // Between two calls, so the window can handle its events.
    std::function<void()> mellem;
};

// Appends every call of one log file to the data file of its month in destination (ending with "/").
// Returns the number of calls appended. The calls before a malformed one stay appended; throws
// KonverteringsFejl for it, or when the file cannot be read or a call cannot be written.
int ImporterLogfil(const std::string& sti, const std::string& destination, bool buLog, DurableFiles& files,
                   const ImportFremskridt& fremskridt = {});

// The log files of the years 2000 down to 1997, each year's months from 12 down to 1, in folder fra. The
// number of files imported; a failure stops it (the files before stay imported).
struct ImportResultat {
    int filer = 0;
    Udfald udfald; // why it stopped
};
ImportResultat ImporterLogfiler(const std::string& fra, const std::string& til, bool buLog,
                                DurableFiles& files, const ImportFremskridt& fremskridt = {});
std::string ImportAfsluttet(int filer);

// Removes "Kr. " and then a leading "0" not followed by "," from each price that begins with "Kr. ",
// writing each changed record in place in one durable write. The number of records changed; 0 for a
// missing file. Throws KonverteringsFejl when the file cannot be read or written.
int RetDatafil(const std::string& sti, DurableFiles& files);

// RetDatafil over the data files of the years 2000 down to 1997 in mappe.
struct RetResultat {
    int poster = 0;
    int filer = 0;
    Udfald udfald; // why it stopped
};
RetResultat RetDatafiler(const std::string& mappe, DurableFiles& files);
std::string RetAfsluttet(const RetResultat& r);

// The question before the repair and the title of its boxes.
std::string RetSpoergsmaal();
std::string RetTitel();

} // namespace km
