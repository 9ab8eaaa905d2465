<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="da">
<context>
    <name>Kaldometer</name>
    <message>
        <source>Kaldometer kører allerede med indstillingerne i &apos;%1&apos;, men svarer ikke.</source>
        <translation>Kaldometer is already running with the settings in &apos;%1&apos;, but does not answer.</translation>
    </message>
</context>
<context>
    <name>Kommandolinje</name>
    <message>
        <source>kaldometer-cli calls FILE
    skriver hver post i datafilen FILE i filens rækkefølge, med opkaldets byte til sidst</source>
        <translation>kaldometer-cli calls FILE
    writes every record of the call file FILE in the file&apos;s order, with the call&apos;s bytes last</translation>
    </message>
    <message>
        <source>kaldometer-cli add FILE --date YYYY-MM-DD --time HH:MM --connection NAME --seconds N --ore N [--user U] [--note T]
    føjer et opkald til datafilen FILE</source>
        <translation>kaldometer-cli add FILE --date YYYY-MM-DD --time HH:MM --connection NAME --seconds N --ore N [--user U] [--note T]
    adds a call to the call file FILE</translation>
    </message>
    <message>
        <source>kaldometer-cli sum --folder DIR --from YYYY-MM-DD --to YYYY-MM-DD [--json]
    sekunder og øre i alt for periodens opkald i datafilerne i DIR</source>
        <translation>kaldometer-cli sum --folder DIR --from YYYY-MM-DD --to YYYY-MM-DD [--json]
    total seconds and øre of the period&apos;s calls in the call files in DIR</translation>
    </message>
    <message>
        <source>Filen findes ikke: %1</source>
        <translation>The file does not exist: %1</translation>
    </message>
    <message>
        <source>Opkaldet kunne ikke gemmes i %1</source>
        <translation>The call could not be saved in %1</translation>
    </message>
    <message>
        <source>Mappen findes ikke: %1</source>
        <translation>The folder does not exist: %1</translation>
    </message>
    <message>
        <source>Brug: %1</source>
        <translation>Usage: %1</translation>
    </message>
    <message>
        <source>kaldometer-cli months [--folder DIR] [--today-is YYYY-MM-DD] [--json]
    månedsoversigten fra datafilerne (standard: opkaldsmappen): måned for måned, snit og forventet</source>
        <translation>kaldometer-cli months [--folder DIR] [--today-is YYYY-MM-DD] [--json]
    the month overview from the call files (default: the call data folder): month by month, averages and forecast</translation>
    </message>
    <message>
        <source>Ugyldig dato: %1</source>
        <translation>Invalid date: %1</translation>
    </message>
    <message>
        <source>kaldometer-cli import-log --from DIR --to DIR
    føjer den første versions månedslogfiler i --from-mappen til datafilerne i --to-mappen</source>
        <translation>kaldometer-cli import-log --from DIR --to DIR
    adds the first version&apos;s monthly log files in the --from folder to the call files in the --to folder</translation>
    </message>
    <message>
        <source>kaldometer-cli repair [--folder DIR]
    retter pristeksterne &quot;Kr. 01,25&quot; i ældre datafiler (standard: opkaldsmappen)</source>
        <translation>kaldometer-cli repair [--folder DIR]
    repairs the price texts &quot;Kr. 01,25&quot; in older call files (default: the call data folder)</translation>
    </message>
    <message>
        <source>%1
    opkaldsoversigtens rækker i perioden, filtreret og sorteret, og summen af de valgte
%1 --toggle-status
    skifter de valgte rækkers status mellem slettet og gældende
%1 --edit N [--date D] [--time HH:MM] [--connection C] [--duration HH:MM:SS] %2
    retter række N, som redigeringsdialogen gør det
%1 --new --date D --time HH:MM --connection C --duration HH:MM:SS %2
    føjer et opkald til, som redigeringsdialogen gør det</source>
        <translation>%1
    the call overview&apos;s rows in the period, filtered and sorted, and the sum of the selected ones
%1 --toggle-status
    toggles the selected rows&apos; status between deleted and active
%1 --edit N [--date D] [--time HH:MM] [--connection C] [--duration HH:MM:SS] %2
    edits row N, as the edit dialog does
%1 --new --date D --time HH:MM --connection C --duration HH:MM:SS %2
    adds a call, as the edit dialog does</translation>
    </message>
    <message>
        <source>%1
Brug: %2</source>
        <translation>%1
Usage: %2</translation>
    </message>
    <message>
        <source>Ugyldigt klokkeslæt: %1</source>
        <translation>Invalid time: %1</translation>
    </message>
    <message>
        <source>Ugyldig varighed: %1 (højst 23:59:59)</source>
        <translation>Invalid duration: %1 (at most 23:59:59)</translation>
    </message>
    <message>
        <source>Ugyldigt beløb: %1 (0 til %2)</source>
        <translation>Invalid amount: %1 (0 to %2)</translation>
    </message>
    <message>
        <source>En note har højst 23 tegn.</source>
        <translation>A note has at most 23 characters.</translation>
    </message>
    <message>
        <source>--sort kræver en kolonne fra 0 til %1</source>
        <translation>--sort takes a column from 0 to %1</translation>
    </message>
    <message>
        <source>Kun én handling ad gangen</source>
        <translation>Only one action at a time</translation>
    </message>
    <message>
        <source>--edit kræver et rækkenummer</source>
        <translation>--edit takes a row number</translation>
    </message>
    <message>
        <source>--select kræver rækkenumre fra 1</source>
        <translation>--select takes row numbers from 1</translation>
    </message>
    <message>
        <source>Vælg én af --today, --month, --from og --to, --file</source>
        <translation>Choose one of --today, --month, --from and --to, --file</translation>
    </message>
    <message>
        <source>--new kræver %1</source>
        <translation>--new needs %1</translation>
    </message>
    <message>
        <source>Ugyldig periode: %1 til %2</source>
        <translation>Invalid period: %1 to %2</translation>
    </message>
    <message>
        <source>Række %1 findes ikke; listen har %2</source>
        <translation>Row %1 does not exist; the list has %2</translation>
    </message>
    <message>
        <source>Række %1 findes ikke</source>
        <translation>Row %1 does not exist</translation>
    </message>
    <message>
        <source>kaldometer-cli export --style comma|semicolon|tab|log|print|copy [--output FILE] %1
    de valgte rækker (ingen valgt: alle) i eksportens form, til FILE eller standard-ud</source>
        <translation>kaldometer-cli export --style comma|semicolon|tab|log|print|copy [--output FILE] %1
    the selected rows (none selected: all) in the export&apos;s form, to FILE or standard output</translation>
    </message>
    <message>
        <source>Integerfejl i feltet %1! Værdien %2 bruges.</source>
        <translation>Integer error in the field %1! The value %2 is used.</translation>
    </message>
    <message>
        <source>kaldometer-cli price [--schemes FILE] --scheme NAME --date YYYY-MM-DD --start HH:MM:SS --seconds N [--megabytes MB [--used-megabytes MB]] [--isdn] [--now HH:MM:SS]
    prisen i øre af et opkald under takstordningen &quot;Takster\NAME&quot; i standardordningsfilen FILE (uden --schemes programmets egen takster.km2); under en dataordning også opkaldets MB (1 MB = 1.000.000 byte, op til seks decimaler), når periodens datakvote er brugt med --used-megabytes MB før opkaldet</source>
        <translation>kaldometer-cli price [--schemes FILE] --scheme NAME --date YYYY-MM-DD --start HH:MM:SS --seconds N [--megabytes MB [--used-megabytes MB]] [--isdn] [--now HH:MM:SS]
    the price in øre of a call under the tariff scheme &quot;Takster\NAME&quot; in the standard schemes file FILE (without --schemes the program&apos;s own takster.km2); under a data scheme also the call&apos;s MB (1 MB = 1,000,000 bytes, up to six decimals), with --used-megabytes MB of the period&apos;s data allowance used before the call</translation>
    </message>
    <message>
        <source>kaldometer-cli holidays YEAR
    årets helligdage som YYYY-MM-DD, én pr. linje</source>
        <translation>kaldometer-cli holidays YEAR
    the year&apos;s public holidays as YYYY-MM-DD, one per line</translation>
    </message>
    <message>
        <source>--date skal være en dato som YYYY-MM-DD</source>
        <translation>--date must be a date such as YYYY-MM-DD</translation>
    </message>
    <message>
        <source>--start skal være et klokkeslæt som HH:MM:SS</source>
        <translation>--start must be a time of day such as HH:MM:SS</translation>
    </message>
    <message>
        <source>--seconds skal være et helt antal sekunder</source>
        <translation>--seconds must be a whole number of seconds</translation>
    </message>
    <message>
        <source>--megabytes og --used-megabytes skal være et antal MB som 12,5</source>
        <translation>--megabytes and --used-megabytes must be a number of MB such as 12,5</translation>
    </message>
    <message>
        <source>--now skal være et klokkeslæt som HH:MM:SS</source>
        <translation>--now must be a time of day such as HH:MM:SS</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; findes ikke.</source>
        <translation>The file &apos;%1&apos; does not exist.</translation>
    </message>
    <message>
        <source>Takstordningen &apos;%1&apos; findes ikke i &apos;%2&apos;.</source>
        <translation>The tariff scheme &apos;%1&apos; does not exist in &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>Takstordningen &apos;%1&apos; i &apos;%2&apos; har ingen Dato.</source>
        <translation>The tariff scheme &apos;%1&apos; in &apos;%2&apos; has no Dato.</translation>
    </message>
    <message>
        <source>YEAR skal være et år fra 1 til 9999</source>
        <translation>YEAR must be a year from 1 to 9999</translation>
    </message>
    <message>
        <source>kaldometer-cli reg get SECTION NAME
    skriver værdien (binære datoer som YYYY-MM-DD HH:MM:SS)
kaldometer-cli reg set SECTION NAME TEXT
    skriver en tekstværdi
kaldometer-cli reg set-date SECTION NAME D
    skriver en binær dato (YYYY-MM-DD eller YYYY-MM-DD HH:MM:SS)
kaldometer-cli reg list [SECTION]
    sektionerne under roden, eller NAVN=VÆRDI for én sektion
kaldometer-cli reg delete SECTION
    sletter en sektion med alt under den
kaldometer-cli reg export FILE
    sikkerhedskopi af indstillingerne til FILE
kaldometer-cli reg import FILE
    indlæser indstillingerne fra FILE</source>
        <translation>kaldometer-cli reg get SECTION NAME
    writes the value (binary dates as YYYY-MM-DD HH:MM:SS)
kaldometer-cli reg set SECTION NAME TEXT
    writes a text value
kaldometer-cli reg set-date SECTION NAME D
    writes a binary date (YYYY-MM-DD or YYYY-MM-DD HH:MM:SS)
kaldometer-cli reg list [SECTION]
    the sections below the root, or NAME=VALUE for one section
kaldometer-cli reg delete SECTION
    deletes a section with everything below it
kaldometer-cli reg export FILE
    backs the settings up to FILE
kaldometer-cli reg import FILE
    reads the settings from FILE</translation>
    </message>
    <message>
        <source>Brug:
%1</source>
        <translation>Usage:
%1</translation>
    </message>
    <message>
        <source>Sektionen &apos;%1&apos; findes ikke.</source>
        <translation>The section &apos;%1&apos; does not exist.</translation>
    </message>
    <message>
        <source>Ugyldig dato: %1 (brug YYYY-MM-DD eller YYYY-MM-DD HH:MM:SS)</source>
        <translation>Invalid date: %1 (use YYYY-MM-DD or YYYY-MM-DD HH:MM:SS)</translation>
    </message>
    <message>
        <source>Angiv en sektion; roden kan ikke slettes.</source>
        <translation>Name a section; the root cannot be deleted.</translation>
    </message>
    <message>
        <source>Værdien kunne ikke skrives.</source>
        <translation>The value could not be written.</translation>
    </message>
    <message>
        <source>Datoen kunne ikke skrives.</source>
        <translation>The date could not be written.</translation>
    </message>
    <message>
        <source>Sektionen &apos;%1&apos; kunne ikke slettes.</source>
        <translation>The section &apos;%1&apos; could not be deleted.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; findes ikke; intet er indlæst.</source>
        <translation>The file &apos;%1&apos; does not exist; nothing was read.</translation>
    </message>
    <message>
        <source>Programmer, der startes ved hver forbindelse:</source>
        <translation>Programs started at every connection:</translation>
    </message>
    <message>
        <source>kaldometer-cli schemes load [FILE]
    indlæser standardordningerne fra FILE (standard: den installerede takster.km2) i stedet for de gemte og skriver NAVN\tTaksttype\tDato for hver
kaldometer-cli schemes list
    skriver NAVN\tTaksttype\tDato for hver gemt standardordning</source>
        <translation>kaldometer-cli schemes load [FILE]
    reads the standard schemes from FILE (default: the installed takster.km2) in place of the stored ones and writes NAME\tKIND\tDATE for each
kaldometer-cli schemes list
    writes NAME\tKIND\tDATE for each stored standard scheme</translation>
    </message>
    <message>
        <source>kaldometer-cli compare --date YYYY-MM-DD --start HH:MM[:SS] --duration HH:MM:SS [--megabytes MB] [--scheme NAVN]... [--now HH:MM:SS]
    prisen af ét opkald (med MB data) under hver standardordning: NAVN\tØRE\tPRIS\tDATO, sorteret efter navn
kaldometer-cli compare --folder DIR --from D --to D [--connection C] [--user U] [--scheme NAVN]... [--now HH:MM:SS]
    prisen af periodens opkald under hver standardordning: NAVN\tØRE\tPRIS\tDATO, sorteret efter navn</source>
        <translation>kaldometer-cli compare --date YYYY-MM-DD --start HH:MM[:SS] --duration HH:MM:SS [--megabytes MB] [--scheme NAME]... [--now HH:MM:SS]
    the price of one call (with MB of data) under each standard scheme: NAME\tØRE\tPRICE\tDATE, sorted by name
kaldometer-cli compare --folder DIR --from D --to D [--connection C] [--user U] [--scheme NAME]... [--now HH:MM:SS]
    the price of the period&apos;s calls under each standard scheme: NAME\tØRE\tPRICE\tDATE, sorted by name</translation>
    </message>
    <message>
        <source>%1 sektion(er) eller værdi(er) uden for takstordningerne er sprunget over.</source>
        <translation>%1 section(s) or value(s) outside the tariff schemes were skipped.</translation>
    </message>
    <message>
        <source>Takstordningen &apos;%1&apos; findes ikke blandt standardordningerne.</source>
        <translation>The tariff scheme &apos;%1&apos; is not among the standard schemes.</translation>
    </message>
    <message>
        <source>--megabytes skal være et helt antal MB</source>
        <translation>--megabytes must be a whole number of MB</translation>
    </message>
    <message>
        <source>Brug: kaldometer-cli [--lang da|en] KOMMANDO ...

Kommandoer:
</source>
        <translation>Usage: kaldometer-cli [--lang da|en] COMMAND ...

Commands:
</translation>
    </message>
    <message>
        <source>Ukendt sprog: %1 (brug da eller en)</source>
        <translation>Unknown language: %1 (use da or en)</translation>
    </message>
    <message>
        <source>Ukendt kommando: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>[--folder DIR] (--today | --month | --from YYYY-MM-DD --to YYYY-MM-DD | --file F) [--connection C] [--user U] [--deleted] [--today-is YYYY-MM-DD] [--sort KOLONNE]... [--select N[,N...]]</source>
        <translation>[--folder DIR] (--today | --month | --from YYYY-MM-DD --to YYYY-MM-DD | --file F) [--connection C] [--user U] [--deleted] [--today-is YYYY-MM-DD] [--sort COLUMN]... [--select N[,N...]]</translation>
    </message>
    <message>
        <source>For få argumenter</source>
        <translation>Too few arguments</translation>
    </message>
    <message>
        <source>Ukendt tilvalg: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>%1 er givet to gange</source>
        <translation>%1 is given twice</translation>
    </message>
    <message>
        <source>%1 kræver en værdi</source>
        <translation>%1 takes a value</translation>
    </message>
    <message>
        <source>Kaldometer kan ikke skrive til filen. Måske anvendes den af et andet program. (%1)</source>
        <translation>Kaldometer cannot write to the file. Perhaps another program is using it. (%1)</translation>
    </message>
    <message>
        <source>kaldometer-cli bind FORBINDELSE (--standard NAVN | --user &quot;%1&quot; | --free)
    gemmer forbindelsens valg af takstordning, som guiden gør det, når den afsluttes</source>
        <translation>kaldometer-cli bind CONNECTION (--standard NAME | --user &quot;%1&quot; | --free)
    stores the connection&apos;s choice of tariff scheme, as the wizard does when it finishes</translation>
    </message>
    <message>
        <source>--user skal være en af %1 og %2</source>
        <translation>--user must be one of %1 and %2</translation>
    </message>
</context>
</TS>
