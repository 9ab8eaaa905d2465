<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="da">
<context>
    <name>Adgang</name>
    <message>
        <source>Den indtastede kode giver ikke adgang til at foretage opkald.</source>
        <translation>The password entered does not give access to making calls.</translation>
    </message>
    <message>
        <source>Den indtastede kode giver ikke adgang til brugeradministrationsdelen.</source>
        <translation>The password entered does not give access to user administration.</translation>
    </message>
    <message>
        <source>Den indtastede kode giver ikke adgang til at ændre i Indstillinger.</source>
        <translation>The password entered does not give access to changing the settings.</translation>
    </message>
    <message>
        <source>Den indtastede kode giver ikke adgang til at ændre i Opkaldsoversigten.</source>
        <translation>The password entered does not give access to changing the calls.</translation>
    </message>
    <message>
        <source>Den indtastede kode giver ikke adgang til TakstWizarden.</source>
        <translation>The password entered does not give access to changing the rates.</translation>
    </message>
    <message>
        <source>Den indtastede kode giver ikke adgang til at lukke Kaldometer.</source>
        <translation>The password entered does not give access to closing Kaldometer.</translation>
    </message>
    <message>
        <source>Meddelelse om rettigheder</source>
        <translation>Notice about rights</translation>
    </message>
    <message>
        <source>Du har ikke tilladelse til at foretage opkald, da du ikke har identificeret dig med en gyldig adgangskode.</source>
        <translation>You are not allowed to make calls, as you have not identified yourself with a valid password.</translation>
    </message>
</context>
<context>
    <name>Adgangsoplysninger</name>
    <message>
        <source>Nøgleringen svarede ikke i tide, da adgangskoden skulle gemmes. Kaldometer husker den, indtil programmet lukkes, og nøgleringen kan have gemt den alligevel: er feltet tomt ved næste start, så skriv den igen.</source>
        <translation>The keyring did not answer in time when the password was to be saved. Kaldometer remembers it until the program is closed, and the keyring may have saved it anyway: if the field is empty at the next start, type it again.</translation>
    </message>
    <message>
        <source>Den gemte adgangskode kunne ikke hentes fra nøgleringen.</source>
        <translation>The saved password could not be fetched from the keyring.</translation>
    </message>
    <message>
        <source>Den gamle adgangskode fra sikkerhedskopien kunne ikke flyttes til nøgleringen i tide. Kaldometer husker den, indtil programmet lukkes, og nøgleringen kan have gemt den alligevel. Den er fjernet fra indstillingerne og sikkerhedskopierne; er feltet tomt ved næste start, så skriv den igen.</source>
        <translation>The old password from the backup could not be moved to the keyring in time. Kaldometer remembers it until the program is closed, and the keyring may have saved it anyway. It has been removed from the settings and the backups; if the field is empty at the next start, type it again.</translation>
    </message>
    <message>
        <source>Den gamle adgangskode kunne ikke fjernes fra &apos;%1&apos;.</source>
        <translation>The old password could not be removed from &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>Afslutning</name>
    <message>
        <source>Afbryd før programmet afsluttes?</source>
        <translation>Hang up before the program closes?</translation>
    </message>
    <message>
        <source>Advarsel</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>Bruger</name>
    <message>
        <source>%1 bruger(e) fra en tidligere version af Kaldometer er flyttet til den nye form, hvor adgangskoden ikke kan læses ud af indstillingerne. Navne, adgangskoder og rettigheder er de samme som før.</source>
        <translation>%1 user(s) from an earlier version of Kaldometer have been moved to the new form, where the password cannot be read from the settings. Names, passwords and rights are the same as before.</translation>
    </message>
    <message>
        <source>%1 bruger(e) fra en tidligere version kunne ikke flyttes og kan ikke identificere sig endnu. Kaldometer prøver igen ved næste start.</source>
        <translation>%1 user(s) from an earlier version could not be moved and cannot identify themselves yet. Kaldometer will try again at the next start.</translation>
    </message>
    <message>
        <source>Indtast brugernavn (max. 32 tegn):</source>
        <translation>Enter user name (max. 32 characters):</translation>
    </message>
    <message>
        <source>Indtast adgangskode (max. 16 tegn):</source>
        <translation>Enter password (max. 16 characters):</translation>
    </message>
    <message>
        <source>Indtast adgangskoden igen:</source>
        <translation>Enter the password again:</translation>
    </message>
    <message>
        <source>Koden &apos;%1&apos; er allerede i anvendelse. Giv en anden adgangskode til denne bruger.</source>
        <translation>The password &apos;%1&apos; is already in use. Give this user another password.</translation>
    </message>
    <message>
        <source>Ugyldig adgangskode</source>
        <translation>Invalid password</translation>
    </message>
    <message>
        <source>Brugernavn og adgangskode må ikke indeholde semikolon.</source>
        <translation>User name and password must not contain a semicolon.</translation>
    </message>
    <message>
        <source>Ugyldigt tegn</source>
        <translation>Invalid character</translation>
    </message>
    <message>
        <source>Du skal indtaste den samme adgangskode to gange.</source>
        <translation>You must enter the same password twice.</translation>
    </message>
    <message>
        <source>Ugyldig kode</source>
        <translation>Invalid password</translation>
    </message>
    <message>
        <source>Ny bruger</source>
        <translation>New user</translation>
    </message>
    <message>
        <source>Rediger bruger</source>
        <translation>Edit user</translation>
    </message>
</context>
<context>
    <name>Budget</name>
    <message>
        <source>Periodens forbrug er nu kr. %1 og har nået advarselsgrænsen på kr. %2.</source>
        <translation>The period&apos;s spending is now kr. %1 and has reached the warning limit of kr. %2.</translation>
    </message>
    <message>
        <source>Forbindelsen er afbrudt, fordi periodens forbrug (kr. %1) har nået grænsen på kr. %2, som er sat under Indstillinger, Budget.</source>
        <translation>The connection was hung up because the period&apos;s spending (kr. %1) has reached the limit of kr. %2 set under Settings, Budget.</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
</context>
<context>
    <name>ConnTrace</name>
    <message>
        <source>Error enumerating connections</source>
        <translation>Error enumerating connections</translation>
    </message>
</context>
<context>
    <name>DataKvote</name>
    <message>
        <source>Periodens dataforbrug er nu %1 af datakvoten på %2.</source>
        <translation>The period&apos;s data use is now %1 of the data allowance of %2.</translation>
    </message>
    <message>
        <source>Dagens dataforbrug på %1 er over dagens andel af datakvoten på %2.</source>
        <translation>Today&apos;s data use of %1 is over today&apos;s share of the data allowance, %2.</translation>
    </message>
    <message>
        <source>Forbindelsen er afbrudt, fordi periodens datakvote på %1 er brugt.</source>
        <translation>The connection was hung up because the period&apos;s data allowance of %1 is used up.</translation>
    </message>
    <message>
        <source>Datakvote</source>
        <translation>Data allowance</translation>
    </message>
</context>
<context>
    <name>Datafiler</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>kan ikke åbnes</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; er for stor til at være en opkaldsfil: den ville rumme over 10.000.000 opkald. Den er ikke læst.</source>
        <translation>The file &apos;%1&apos; is too large to be a call file: it would hold more than 10.000.000 calls. It was not read.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; er ikke navnet på en opkaldsfil</source>
        <translation>&apos;%1&apos; is not the name of a call file</translation>
    </message>
</context>
<context>
    <name>DialupNetwork</name>
    <message>
        <source>Forbindelsens håndtag er ugyldigt.</source>
        <translation>The connection handle is invalid.</translation>
    </message>
    <message>
        <source>Netværket kan ikke det.</source>
        <translation>The network does not support this.</translation>
    </message>
    <message>
        <source>En parameter er ugyldig.</source>
        <translation>A parameter is invalid.</translation>
    </message>
    <message>
        <source>Der findes allerede en forbindelse med det navn.</source>
        <translation>A connection with that name already exists.</translation>
    </message>
    <message>
        <source>Porten er allerede åben.</source>
        <translation>The port is already open.</translation>
    </message>
    <message>
        <source>Bufferen er for lille.</source>
        <translation>The buffer is too small.</translation>
    </message>
    <message>
        <source>Telefonbogen kan ikke åbnes.</source>
        <translation>The phonebook cannot be opened.</translation>
    </message>
    <message>
        <source>Forbindelsen findes ikke i telefonbogen.</source>
        <translation>The connection is not in the phonebook.</translation>
    </message>
    <message>
        <source>Strukturens størrelse er forkert.</source>
        <translation>The structure has the wrong size.</translation>
    </message>
    <message>
        <source>Forbindelsen blev afbrudt.</source>
        <translation>The connection was lost.</translation>
    </message>
    <message>
        <source>Linjen er optaget.</source>
        <translation>The line is busy.</translation>
    </message>
    <message>
        <source>Der er intet svar.</source>
        <translation>There is no answer.</translation>
    </message>
    <message>
        <source>Adgang nægtet: brugernavnet eller adgangskoden er ugyldig.</source>
        <translation>Access denied: the user name or password is invalid.</translation>
    </message>
    <message>
        <source>Ukendt fejl nr. %1.</source>
        <translation>Unknown error no. %1.</translation>
    </message>
</context>
<context>
    <name>Eksport</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Kaldometer kan ikke skrive til filen. Måske anvendes den af et andet program.</source>
        <translation>Kaldometer cannot write to the file. Perhaps another program is using it.</translation>
    </message>
    <message>
        <source>Samlet tid: %1</source>
        <translation>Total time: %1</translation>
    </message>
    <message>
        <source>Samlet beløb: %1</source>
        <translation>Total amount: %1</translation>
    </message>
</context>
<context>
    <name>Filer</name>
    <message>
        <source>Filen er ikke en almindelig fil</source>
        <translation>The file is not a regular file</translation>
    </message>
</context>
<context>
    <name>Flytning</name>
    <message>
        <source>Filen %1 kunne ikke skrives: %2.</source>
        <translation>The file %1 could not be written: %2.</translation>
    </message>
</context>
<context>
    <name>Heltalsfejl</name>
    <message>
        <source>Integerfejl i feltet %1! Kaldometer forsøger selv at rette fejlen. Hvis denne meddelelse kommer igen, næste gang du åbner Kaldometer, så kontakt programmøren.</source>
        <translation>Integer error in the field %1! Kaldometer will try to correct the error itself. If this message appears again the next time you open Kaldometer, please contact the programmer.</translation>
    </message>
</context>
<context>
    <name>Indstillinger</name>
    <message>
        <source>Filen &apos;%1&apos; findes ikke eller kan ikke læses. Intet er ændret.</source>
        <translation>The file &apos;%1&apos; does not exist or cannot be read. Nothing was changed.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; er ikke en tekstfil i tegnsættet Windows-1252. Intet er ændret.</source>
        <translation>The file &apos;%1&apos; is not a text file in the Windows-1252 character set. Nothing was changed.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; indeholder ingen indstillinger. Intet er ændret.</source>
        <translation>The file &apos;%1&apos; contains no settings. Nothing was changed.</translation>
    </message>
    <message>
        <source>Værdien %1 er ugyldig. Den skal ligge fra %2 til %3 i trin på %4.</source>
        <translation>The value %1 is invalid. It must be from %2 to %3 in steps of %4.</translation>
    </message>
    <message>
        <source>Værdien %1 er ugyldig. Den skal ligge fra %2 til %3.</source>
        <translation>The value %1 is invalid. It must be from %2 to %3.</translation>
    </message>
    <message>
        <source>Ugyldig værdi</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; er ikke et beløb i kroner. Skriv f.eks. 250 eller 250,50 (0 slår det fra).</source>
        <translation>&apos;%1&apos; is not an amount in kroner. Type e.g. 250 or 250,50 (0 turns it off).</translation>
    </message>
    <message>
        <source>Ugyldigt beløb</source>
        <translation>Invalid amount</translation>
    </message>
    <message>
        <source>Lydfilen &apos;%1&apos; findes ikke.</source>
        <translation>The sound file &apos;%1&apos; does not exist.</translation>
    </message>
    <message>
        <source>Vælg lydfil</source>
        <translation>Choose sound file</translation>
    </message>
    <message>
        <source>Lydfilen &apos;%1&apos; kan ikke afspilles.</source>
        <translation>The sound file &apos;%1&apos; cannot be played.</translation>
    </message>
    <message>
        <source>Afspil lydfil</source>
        <translation>Play sound file</translation>
    </message>
    <message>
        <source>Mappen &apos;%1&apos; kan ikke oprettes: %2.</source>
        <translation>The folder &apos;%1&apos; cannot be created: %2.</translation>
    </message>
    <message>
        <source>ikke en mappe</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <source>Vælg mappe til opkaldsdata</source>
        <translation>Choose the call data folder</translation>
    </message>
    <message>
        <source>Lav sikkerhedskopi</source>
        <translation>Make backup</translation>
    </message>
    <message>
        <source>Ønsker du at gendanne Registreringsdatabasen fra filen &apos;%1&apos;?<byte value="xd"/>
De nuværende data overskrives!</source>
        <translation>Do you want to restore the settings from the file &apos;%1&apos;?<byte value="xd"/>
The current data will be overwritten!</translation>
    </message>
    <message>
        <source>Gendan Registreringsdatabasen</source>
        <translation>Restore the settings</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Der skal være mindst én bruger med ret til at ændre i brugeropsætningen, for at opsætningen er gyldig.</source>
        <translation>At least one user must have the right to change the user setup for the setup to be valid.</translation>
    </message>
    <message>
        <source>Fejl i tildeling af rettigheder</source>
        <translation>Error in the assignment of rights</translation>
    </message>
    <message>
        <source>Opgørelsesperioden er ugyldig, da startdatoen ligger efter slutdatoen.</source>
        <translation>The accounting period is invalid, as the start date is after the end date.</translation>
    </message>
    <message>
        <source>Ugyldig opgørelsesperiode</source>
        <translation>Invalid accounting period</translation>
    </message>
    <message>
        <source>Nogle af indstillingerne kunne ikke gemmes.</source>
        <translation>Some of the settings could not be saved.</translation>
    </message>
    <message>
        <source>Kør ved opstart</source>
        <translation>Run at start-up</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Filen %1 er ikke en almindelig fil.</source>
        <translation>The file %1 is not a regular file.</translation>
    </message>
    <message>
        <source>Filen %1 findes ikke.</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>Filen %1 kunne ikke læses.</source>
        <translation>The file %1 could not be read.</translation>
    </message>
    <message>
        <source>Filen %1 er for stor til at være en initialiseringsfil.</source>
        <translation>The file %1 is too large to be an initialisation file.</translation>
    </message>
</context>
<context>
    <name>KoerProgram</name>
    <message>
        <source>Kaldometer kunne ikke køre programmet %1.</source>
        <translation>Kaldometer could not run the program %1.</translation>
    </message>
</context>
<context>
    <name>Konvertering</name>
    <message>
        <source>&apos;%1&apos; er ikke en gyldig dato</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
    <message>
        <source>Filen %1 kan ikke læses.</source>
        <translation>The file %1 cannot be read.</translation>
    </message>
    <message>
        <source>Filen %1 er for stor til at være en logfil.</source>
        <translation>The file %1 is too large to be a log file.</translation>
    </message>
    <message>
        <source>Filen %1 er ikke en logfil.</source>
        <translation>The file %1 is not a log file.</translation>
    </message>
    <message>
        <source>Importerer %1...</source>
        <translation>Importing %1...</translation>
    </message>
    <message>
        <source>%1, linje %2: %3.</source>
        <translation>%1, line %2: %3.</translation>
    </message>
    <message>
        <source>%1, linje %2: &apos;%3&apos; er ikke en gyldig varighed.</source>
        <translation>%1, line %2: &apos;%3&apos; is not a valid duration.</translation>
    </message>
    <message>
        <source>Opkaldet fra %1, linje %2, kunne ikke skrives til %3.</source>
        <translation>The call from %1, line %2, could not be written to %3.</translation>
    </message>
    <message>
        <source>Importen er afsluttet. Kaldometer importerede %1 fil(er).</source>
        <translation>The import is finished. Kaldometer imported %1 file(s).</translation>
    </message>
    <message>
        <source>Filen %1 kan ikke åbnes: %2.</source>
        <translation>The file %1 cannot be opened: %2.</translation>
    </message>
    <message>
        <source>Filen %1 kunne ikke skrives efter %2 rettede poster: %3.</source>
        <translation>The file %1 could not be written after %2 corrected record(s): %3.</translation>
    </message>
    <message>
        <source>Kaldometer vil gennemgå dine opkaldsfiler og opdatere dem. Opdateringen indbefatter<byte value="xd"/> - Fjernelse af møntenheden fra priskolonnen<byte value="xd"/> - Fjernelse af dobbelt foranstillede nuller i priskolonnen</source>
        <translation>Kaldometer will go through your call files and update them. The update includes<byte value="xd"/> - Removing the currency unit from the price column<byte value="xd"/> - Removing doubled leading zeros from the price column</translation>
    </message>
    <message>
        <source>Opdater opkaldsfiler</source>
        <translation>Update call files</translation>
    </message>
    <message>
        <source>Kaldometer rettede %1 poster i %2 fil(er).</source>
        <translation>Kaldometer corrected %1 record(s) in %2 file(s).</translation>
    </message>
    <message>
        <source>Import af gamle logfiler</source>
        <translation>Import of old log files</translation>
    </message>
    <message>
        <source>Bemærk! Hvis du tidligere har importeret dine gamle log-filer, skal du IKKE gentage processen!</source>
        <translation>Note! If you have imported your old log files before, do NOT repeat the process!</translation>
    </message>
    <message>
        <source>&amp;Importer</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>Maaler</name>
    <message>
        <source>Afbryd</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <source>Forbindelsen afbrudt</source>
        <translation>Connection hung up</translation>
    </message>
    <message>
        <source>Fejl nr. %1: %2</source>
        <translation>Error no. %1: %2</translation>
    </message>
    <message>
        <source>Tilsluttet til %1</source>
        <translation>Connected to %1</translation>
    </message>
    <message>
        <source>Tilslut</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>%1 afbrudt</source>
        <translation>%1 disconnected</translation>
    </message>
    <message>
        <source>Opkaldet kunne ikke skrives i datamappen %1. Det gemmes og skrives i datamappen, når den er tilgængelig igen.</source>
        <translation>The call could not be written to the call data folder %1. It is kept and written there when the folder is available again.</translation>
    </message>
    <message>
        <source>Afbrudt</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Afbryder forbindelsen...</source>
        <translation>Hanging up...</translation>
    </message>
    <message>
        <source>Opkaldet til %1 blev aldrig forbundet og koster intet.</source>
        <translation>The call to %1 was never connected and costs nothing.</translation>
    </message>
    <message>
        <source>Kaldometer kan ikke læse, hvor mange data forbindelsen %1 overfører. Opkaldets data vises som &quot;–&quot; og prissættes som 0 MB.</source>
        <translation>Kaldometer cannot read how much data the connection %1 transfers. The call&apos;s data is shown as &quot;–&quot; and priced as 0 MB.</translation>
    </message>
    <message>
        <source>Den nuværende opgørelsesperiode er udløbet.<byte value="xd"/>Kaldometer har sat den nye periode til %1-%2.<byte value="xd"/><byte value="xd"/>Du kan ændre opgørelsesperioden under Indstillinger.</source>
        <translation>The current accounting period has ended.<byte value="xd"/>Kaldometer has set the new period to %1-%2.<byte value="xd"/><byte value="xd"/>You can change the accounting period under Settings.</translation>
    </message>
    <message>
        <source>Ny opgørelsesperiode</source>
        <translation>New accounting period</translation>
    </message>
    <message>
        <source>Brugt:</source>
        <translation>Used:</translation>
    </message>
    <message>
        <source>MB:</source>
        <translation>MB:</translation>
    </message>
</context>
<context>
    <name>Maaneder</name>
    <message>
        <source>%1 opkald</source>
        <translation>%1 call(s)</translation>
    </message>
    <message>
        <source>Kr. %1</source>
        <translation>kr. %1</translation>
    </message>
    <message>
        <source>Kr. %1/minut</source>
        <translation>kr. %1/min.</translation>
    </message>
    <message>
        <source>Forventet: Kr. %1, %2</source>
        <translation>Expected: kr. %1, %2</translation>
    </message>
    <message>
        <source>Forventet: Kr. %1</source>
        <translation>Expected: kr. %1</translation>
    </message>
    <message>
        <source>Månedsoversigt (alle opkald)</source>
        <translation>Month overview (all calls)</translation>
    </message>
    <message>
        <source>Snit/måned:</source>
        <translation>Avg./month:</translation>
    </message>
    <message>
        <source>Måned/år</source>
        <translation>Month/year</translation>
    </message>
    <message>
        <source>Antal</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>Tid</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Forbrug (kr.)</source>
        <translation>Spending (kr.)</translation>
    </message>
    <message>
        <source>Pris/minut</source>
        <translation>Price/min.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Data</translation>
    </message>
</context>
<context>
    <name>Opstart</name>
    <message>
        <source>Hvis dette er første gang, du anvender Tarnvig&apos;s Kaldometer, eller hvis du opgraderer fra en tidligere version, skal du kontrollere, at taksterne for dine forbindelser sat er korrekt.<byte value="xd"/>
(%1 version %2.)</source>
        <translation>If this is the first time you use Tarnvig&apos;s Kaldometer, or if you are upgrading from an earlier version, check that the rates of your connections are set correctly.<byte value="xd"/>
(%1 version %2.)</translation>
    </message>
    <message>
        <source>Velkommen</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>Ønsker du at se en præsentation af %1</source>
        <translation>Would you like to see a presentation of %1?</translation>
    </message>
    <message>
        <source>Præsentation</source>
        <translation>Presentation</translation>
    </message>
    <message>
        <source>Opgørelsesperiodens startdato og sludato er begge sat til %1. Ønsker du at rette opgørelsesperioden nu?</source>
        <translation>The accounting period&apos;s start date and end date are both set to %1. Do you want to correct the accounting period now?</translation>
    </message>
    <message>
        <source>Opgørelsesperiode</source>
        <translation>Accounting period</translation>
    </message>
    <message>
        <source>Kaldometer starter med tomme indstillinger.</source>
        <translation>Kaldometer is starting with empty settings.</translation>
    </message>
    <message>
        <source>%1 Der findes en sikkerhedskopi af indstillingerne i &apos;%2&apos;. Gendan fra sikkerhedskopien?</source>
        <translation>%1 There is a backup of the settings in &apos;%2&apos;. Restore from the backup?</translation>
    </message>
    <message>
        <source>%1 kan ikke finde præsentationsfilen %2.</source>
        <translation>%1 cannot find the presentation file %2.</translation>
    </message>
</context>
<context>
    <name>Oversigt</name>
    <message>
        <source>Sl&amp;et</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>G&amp;endan</source>
        <translation>R&amp;estore</translation>
    </message>
    <message>
        <source>&amp;Slet</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Gendan</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>Den valgte slutdato ligger før startdatoen.</source>
        <translation>The chosen end date is before the start date.</translation>
    </message>
    <message>
        <source>Indlæser...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>%1
De opkald, der blev læst før fejlen, vises.</source>
        <translation>%1
The calls read before the error are shown.</translation>
    </message>
    <message>
        <source>Alle opkald</source>
        <translation>All calls</translation>
    </message>
    <message>
        <source>Udvalgte opkald</source>
        <translation>Selected calls</translation>
    </message>
    <message>
        <source>Antal dage: %1</source>
        <translation>Days: %1</translation>
    </message>
    <message>
        <source>Antal opkald: %1</source>
        <translation>Calls: %1</translation>
    </message>
    <message>
        <source>Kr. %1</source>
        <translation>kr. %1</translation>
    </message>
    <message>
        <source>Antal brugere: %1</source>
        <translation>Users: %1</translation>
    </message>
    <message>
        <source>Mappen %1 findes ikke; %2 er ikke ændret.</source>
        <translation>The folder %1 does not exist; %2 was not changed.</translation>
    </message>
    <message>
        <source>Ønsker du at slette de(t) markerede opkald?</source>
        <translation>Do you want to delete the selected call(s)?</translation>
    </message>
    <message>
        <source>Ønsker du at gendanne de(t) markerede opkald?</source>
        <translation>Do you want to restore the selected call(s)?</translation>
    </message>
    <message>
        <source>Skift opkaldsstatus</source>
        <translation>Change call status</translation>
    </message>
    <message>
        <source>Ønsker du at tømme opkaldsoversigten? (Opkaldene kan indlæses igen.)</source>
        <translation>Do you want to clear the call overview? (The calls can be loaded again.)</translation>
    </message>
    <message>
        <source>Tøm Opkaldsoversigt</source>
        <translation>Clear call overview</translation>
    </message>
    <message>
        <source>Opkaldet kunne ikke gemmes i %1.</source>
        <translation>The call could not be saved in %1.</translation>
    </message>
    <message>
        <source>Markér det opkald, du ønsker at redigere</source>
        <translation>Select the call you want to edit</translation>
    </message>
    <message>
        <source>Intet opkald markeret</source>
        <translation>No call selected</translation>
    </message>
    <message>
        <source>%1 Opkaldet er ikke flyttet.</source>
        <translation>%1 The call was not moved.</translation>
    </message>
    <message>
        <source>%1 Opkaldet findes nu også i %2.</source>
        <translation>%1 The call is now also in %2.</translation>
    </message>
    <message>
        <source>Opkaldet varer %1, 24 timer eller mere. Feltet Varighed kan kun vise en varighed under 24 timer, så opkaldet kan ikke redigeres.</source>
        <translation>The call lasts %1, 24 hours or more. The Duration field can only show a duration under 24 hours, so the call cannot be edited.</translation>
    </message>
    <message>
        <source>Opkaldet kunne ikke gemmes i %1; det er ikke flyttet.</source>
        <translation>The call could not be saved in %1; it was not moved.</translation>
    </message>
    <message>
        <source>Dato</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Ugedag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Kl.</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Forbindelse</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Tid</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Pris</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Bruger</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>%1 - Opkaldsoversigt for %2</source>
        <translation>%1 - Call overview for %2</translation>
    </message>
    <message>
        <source>%1 - Opkaldsoversigt  d. %2</source>
        <translation>%1 - Call overview for %2</translation>
    </message>
    <message>
        <source>%1 - Opkaldsoversigt fra %2 til %3</source>
        <translation>%1 - Call overview from %2 to %3</translation>
    </message>
    <message>
        <source>%1 - Opkaldsoversigt efter %2 %3</source>
        <translation>%1 - Call overview after %2 %3</translation>
    </message>
</context>
<context>
    <name>PrisKontekst</name>
    <message>
        <source>Alvorlig fejl i BeregnTakstVariabler.

Skriv venligst til programmøren (adressen står under Om Kaldometer) og fortæl, hvilken takstordning du bruger.</source>
        <translation>Serious error in BeregnTakstVariabler.

Please write to the programmer (the address is under About Kaldometer) and say which tariff scheme you use.</translation>
    </message>
</context>
<context>
    <name>Prissammenligning</name>
    <message>
        <source>Marker de opkald, du ønsker at lave prissammenligning på, og luk opkaldsoversigten igen.</source>
        <translation>Select the calls you want a price comparison for, then close the call overview again.</translation>
    </message>
    <message>
        <source>Takstordningen &apos;%1&apos; har ingen dato og er ikke beregnet. Indlæs taksterne fra &apos;%2&apos; igen.</source>
        <translation>The tariff scheme &apos;%1&apos; has no date and was not calculated. Load the schemes from &apos;%2&apos; again.</translation>
    </message>
    <message>
        <source>Der er ikke valgt nogen opkald.</source>
        <translation>No calls are selected.</translation>
    </message>
    <message>
        <source>Beregn opkald</source>
        <translation>Calculate calls</translation>
    </message>
    <message>
        <source>Beregner priser...</source>
        <translation>Calculating prices...</translation>
    </message>
</context>
<context>
    <name>ProgLog</name>
    <message>
        <source>Denne session</source>
        <translation>This session</translation>
    </message>
    <message>
        <source>Ønsker du at nulstille de registrerede hændelser?</source>
        <translation>Do you want to reset the recorded events?</translation>
    </message>
    <message>
        <source>Nulstil log</source>
        <translation>Reset run log</translation>
    </message>
    <message>
        <source>Log&apos;en %1 kan ikke skrives.</source>
        <translation>The run log %1 cannot be written.</translation>
    </message>
    <message>
        <source>Log&apos;en %1 kan ikke afsluttes.</source>
        <translation>The run log %1 cannot be closed.</translation>
    </message>
    <message>
        <source>Log&apos;en %1 kan ikke læses.</source>
        <translation>The run log %1 cannot be read.</translation>
    </message>
    <message>
        <source>Log&apos;en %1 kan ikke nulstilles.</source>
        <translation>The run log %1 cannot be reset.</translation>
    </message>
    <message>
        <source>Ukorrekt afslutning!</source>
        <translation>Incorrect shutdown!</translation>
    </message>
    <message>
        <source>Kaldometer er blevet ukorrekt afsluttet. Ønsker du at se detaljer og få mulighed for at nulstille log&apos;en?</source>
        <translation>Kaldometer was shut down incorrectly. Do you want to see the details and have the option of resetting the log?</translation>
    </message>
    <message>
        <source>Ukorrekt afslutning</source>
        <translation>Incorrect shutdown</translation>
    </message>
</context>
<context>
    <name>RedOpkald</name>
    <message>
        <source>Nyt opkald</source>
        <translation>New call</translation>
    </message>
    <message>
        <source>Rediger opkald</source>
        <translation>Edit call</translation>
    </message>
</context>
<context>
    <name>SettingsBackup</name>
    <message>
        <source>Filen &apos;%1&apos; sætter programmer, der startes ved hver forbindelse:
%2

Skal programmerne bruges?</source>
        <translation>The file &apos;%1&apos; sets programs to be started at every connection:
%2

Should the programs be used?</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; er ikke en almindelig fil og er ikke overskrevet.</source>
        <translation>The file &apos;%1&apos; is not a regular file and was not overwritten.</translation>
    </message>
    <message>
        <source>Den forrige sikkerhedskopi &apos;%1&apos; kunne ikke kopieres til &apos;%2&apos;.</source>
        <translation>The previous backup &apos;%1&apos; could not be copied to &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; kunne ikke skrives.</source>
        <translation>The file &apos;%1&apos; could not be written.</translation>
    </message>
    <message>
        <source>Værdien &apos;%1&apos; i sektionen &apos;%2&apos; kan ikke læses som tekst. Sikkerhedskopien er ufuldstændig.</source>
        <translation>The value &apos;%1&apos; in the section &apos;%2&apos; cannot be read as text. The backup is incomplete.</translation>
    </message>
    <message>
        <source>Værdien &apos;%1&apos; i sektionen &apos;%2&apos; kunne ikke skrives i indstillingerne. Indlæsningen er afbrudt.</source>
        <translation>The value &apos;%1&apos; in the section &apos;%2&apos; could not be written to the settings. Loading was stopped.</translation>
    </message>
    <message>
        <source>Indstillingerne fra &apos;%1&apos; kunne ikke gemmes.</source>
        <translation>The settings from &apos;%1&apos; could not be saved.</translation>
    </message>
    <message>
        <source>Værdien &apos;Version&apos; i sektionen &apos;Start&apos; kunne ikke skrives.</source>
        <translation>The value &apos;Version&apos; in the section &apos;Start&apos; could not be written.</translation>
    </message>
</context>
<context>
    <name>SidsteOpkald</name>
    <message>
        <source>Indstillingerne kan ikke skrives. Sikkerhedskopien af opkaldet gemmes i filen %1, til de kan skrives igen.</source>
        <translation>The settings cannot be written. The call&apos;s backup is kept in the file %1 until they can be written again.</translation>
    </message>
    <message>
        <source>Indstillingerne kan ikke skrives, og filen %1 heller ikke. Opkaldet har ingen sikkerhedskopi, før en af dem kan skrives.</source>
        <translation>Neither the settings nor the file %1 can be written. The call has no backup until one of them can be written.</translation>
    </message>
    <message>
        <source>Opkaldet %1 kl. %2 med forbindelsen %3, der varede %4, er ikke blevet registreret i Kaldometers log-fil. Opkaldet tilføjes nu.</source>
        <translation>The call on %1 at %2 over the connection %3, lasting %4, was not recorded in Kaldometer&apos;s call file. The call is added now.</translation>
    </message>
    <message>
        <source>Tilføj opkald</source>
        <translation>Add call</translation>
    </message>
    <message>
        <source>Kaldometer kunne ikke skrive opkaldet i filen %1.</source>
        <translation>Kaldometer could not write the call to the file %1.</translation>
    </message>
</context>
<context>
    <name>Status</name>
    <message>
        <source>Ringer op til %1...</source>
        <translation>Dialing %1...</translation>
    </message>
    <message>
        <source>Anden forbindelse %1: %2</source>
        <translation>Other connection %1: %2</translation>
    </message>
    <message>
        <source>Kaldometer har afbrudt forbindelsen, da du ikke har indtastet en gyldig adgangskode.</source>
        <translation>Kaldometer has hung up the connection, as you have not entered a valid password.</translation>
    </message>
    <message>
        <source>Forbindelsen afbrudt</source>
        <translation>Connection hung up</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>Kald op til %1</source>
        <translation>Dial %1</translation>
    </message>
</context>
<context>
    <name>TakstOrdning</name>
    <message>
        <source>Kaldometer kan ikke finde takstordningen %1. Vælg en anden takstordning.</source>
        <translation>Kaldometer cannot find the tariff scheme %1. Choose another tariff scheme.</translation>
    </message>
    <message>
        <source>Takstordning ikke fundet</source>
        <translation>Tariff scheme not found</translation>
    </message>
</context>
<context>
    <name>TakstWizard</name>
    <message>
        <source>Du har et bestemt antal timers opkobling i en given periode.</source>
        <translation>You have a set number of hours online in a given period.</translation>
    </message>
    <message>
        <source>Du betaler pr. MB med en datakvote i en given periode.</source>
        <translation>You pay per MB, with a data allowance in a given period.</translation>
    </message>
    <message>
        <source>%1 takstperioder. Mængderabat ved lange opkald.</source>
        <translation>%1 rate periods. Volume discount on long calls.</translation>
    </message>
    <message>
        <source>%1 takstperioder.</source>
        <translation>%1 rate periods.</translation>
    </message>
    <message>
        <source>&amp;Næste &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
    <message>
        <source>&amp;Udfør</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>Program %1</source>
        <translation>Program %1</translation>
    </message>
    <message>
        <source>Vælg opkaldsordning for forbindelsen %1:</source>
        <translation>Choose the tariff scheme for the connection %1:</translation>
    </message>
    <message>
        <source>Takst og programmer for %1 - Opkaldsordning: %2</source>
        <translation>Rates and programs for %1 - Tariff scheme: %2</translation>
    </message>
    <message>
        <source>Gratis/Ingen registrering</source>
        <translation>Free/No recording</translation>
    </message>
    <message>
        <source>Takstordningerne er skrevet til &apos;%1&apos;.</source>
        <translation>The tariff schemes were written to &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>Takstfil</name>
    <message>
        <source>Fejl under indlæsning</source>
        <translation>Error while loading</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; findes ikke.</source>
        <translation>The file &apos;%1&apos; does not exist.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; er ikke en almindelig fil.</source>
        <translation>The file &apos;%1&apos; is not a regular file.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; kunne ikke læses.</source>
        <translation>The file &apos;%1&apos; could not be read.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; er for stor til at være en takstfil.</source>
        <translation>The file &apos;%1&apos; is too large to be a schemes file.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; er tom.</source>
        <translation>The file &apos;%1&apos; is empty.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; har en linje på over %2 tegn og er ikke en takstfil.</source>
        <translation>The file &apos;%1&apos; has a line of more than %2 characters and is not a schemes file.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; er ikke en tekstfil i tegnsættet Windows-1252.</source>
        <translation>The file &apos;%1&apos; is not a text file in the Windows-1252 character set.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; er ufuldstændig: den sidste linje er afbrudt.</source>
        <translation>The file &apos;%1&apos; is incomplete: its last line is cut off.</translation>
    </message>
    <message>
        <source>Der skete en fejl under indlæsningen af taksterne. Kontrollér, at &apos;%1&apos; er placeret i mappen, hvor du har installeret Kaldometer.</source>
        <translation>An error occurred while loading the schemes. Check that &apos;%1&apos; is in the folder where you installed Kaldometer.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; indeholder ingen takstordninger.</source>
        <translation>The file &apos;%1&apos; contains no tariff schemes.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; indeholder flere end %2 takstordninger.</source>
        <translation>The file &apos;%1&apos; contains more than %2 tariff schemes.</translation>
    </message>
    <message>
        <source>Sektionen &apos;Takster&apos; kunne ikke slettes i indstillingerne. Indlæsningen er afbrudt.</source>
        <translation>The section &apos;Takster&apos; could not be deleted from the settings. Loading was stopped.</translation>
    </message>
    <message>
        <source>Værdien &apos;%1&apos; i sektionen &apos;%2&apos; kunne ikke skrives i indstillingerne. Indlæsningen er afbrudt.</source>
        <translation>The value &apos;%1&apos; in the section &apos;%2&apos; could not be written to the settings. Loading was stopped.</translation>
    </message>
    <message>
        <source>Taksterne fra &apos;%1&apos; kunne ikke gemmes i indstillingerne.</source>
        <translation>The schemes from &apos;%1&apos; could not be saved in the settings.</translation>
    </message>
    <message>
        <source>Kaldometer vil nu indlæse standardordningerne fra filen takster.km2. Hvis du har ændret i standardordningerne, vil disse ændringer blive overskrevet.</source>
        <translation>Kaldometer will now load the standard schemes from the file takster.km2. Any changes you have made to the standard schemes will be overwritten.</translation>
    </message>
    <message>
        <source>Indlæs standardordninger</source>
        <translation>Load standard schemes</translation>
    </message>
    <message>
        <source>Standardordningerne er indlæst</source>
        <translation>The standard schemes are loaded</translation>
    </message>
    <message>
        <source>Kaldometer har fundet en nyere takstfil end den sidst indlæste. Ønsker du at indlæse den nu?</source>
        <translation>Kaldometer has found a newer schemes file than the one last loaded. Do you want to load it now?</translation>
    </message>
    <message>
        <source>Ny takstfil</source>
        <translation>New schemes file</translation>
    </message>
    <message>
        <source>Navnet &apos;%1&apos; kan ikke bruges til en takstordning.</source>
        <translation>The name &apos;%1&apos; cannot be used for a tariff scheme.</translation>
    </message>
    <message>
        <source>Takstordningen &apos;%1&apos; kunne ikke gemmes i indstillingerne.</source>
        <translation>The tariff scheme &apos;%1&apos; could not be saved in the settings.</translation>
    </message>
</context>
<context>
    <name>Tilslut</name>
    <message>
        <source>Opret ny forbindelse</source>
        <translation>Create new connection</translation>
    </message>
    <message>
        <source>Forbindelsen &apos;%1&apos; er på mere end 32 karakterer. Dette medfører, at Kaldometer ikke fungerer korrekt. Gå ind i &apos;Netværk via modem&apos; i &apos;Denne Computer&apos; og omdøb forbindelsen.Luk og genstart herefter Kaldometer.</source>
        <translation>The connection &apos;%1&apos; is longer than 32 characters, so Kaldometer will not work correctly. Go to &apos;Dial-Up Networking&apos; in &apos;My Computer&apos; and rename the connection. Then close and restart Kaldometer.</translation>
    </message>
    <message>
        <source>%1 forbindelse(r)</source>
        <translation>%1 connection(s)</translation>
    </message>
    <message>
        <source>Der er allerede en forbindelse til %1</source>
        <translation>There is already a connection to %1</translation>
    </message>
    <message>
        <source>Forbindelsen er allerede aktiv</source>
        <translation>The connection is already active</translation>
    </message>
    <message>
        <source>Forbind ved opstart</source>
        <translation>Connect at start-up</translation>
    </message>
    <message>
        <source>%1 Existing connections</source>
        <translation>%1 Existing connections</translation>
    </message>
    <message>
        <source>Ønsker du at slette &apos;%1&apos;?</source>
        <translation>Do you want to delete &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>Slet forbindelse</source>
        <translation>Delete connection</translation>
    </message>
    <message>
        <source>Nulstil forbruget ved at starte på en ny opgørelsesperiode.</source>
        <translation>Reset the usage by starting a new accounting period.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>Error %1: %2</translation>
    </message>
</context>
<context>
    <name>Tilstand</name>
    <message>
        <source>Åbner port...</source>
        <translation>Opening port...</translation>
    </message>
    <message>
        <source>Port åbnet</source>
        <translation>Port opened</translation>
    </message>
    <message>
        <source>Ringer op...</source>
        <translation>Dialing...</translation>
    </message>
    <message>
        <source>Tilsluttet</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Alle enheder er tilsluttet</source>
        <translation>All devices connected</translation>
    </message>
    <message>
        <source>Kontrollerer brugernavn og adgangskode...</source>
        <translation>Checking user name and password...</translation>
    </message>
    <message>
        <source>Authentication Notify</source>
        <translation>Authentication Notify</translation>
    </message>
    <message>
        <source>Brugergodkendelse forsøges igen...</source>
        <translation>Retrying authentication...</translation>
    </message>
    <message>
        <source>Anmodning om Callback</source>
        <translation>Callback requested</translation>
    </message>
    <message>
        <source>Adgangskode skal ændres</source>
        <translation>Password must be changed</translation>
    </message>
    <message>
        <source>Projection Phase Started</source>
        <translation>Projection Phase Started</translation>
    </message>
    <message>
        <source>Beregner forbindelseshastigheden...</source>
        <translation>Calculating the connection speed...</translation>
    </message>
    <message>
        <source>Brugernavn og adgangskode godkendt</source>
        <translation>User name and password accepted</translation>
    </message>
    <message>
        <source>Reauthentication Started</source>
        <translation>Reauthentication Started</translation>
    </message>
    <message>
        <source>Logger på netværket...</source>
        <translation>Logging on to the network...</translation>
    </message>
    <message>
        <source>Forbereder Callback</source>
        <translation>Preparing callback</translation>
    </message>
    <message>
        <source>Afventer nulstilling af modem...</source>
        <translation>Waiting for the modem to reset...</translation>
    </message>
    <message>
        <source>Venter på Callback</source>
        <translation>Waiting for callback</translation>
    </message>
    <message>
        <source>Projected</source>
        <translation>Projected</translation>
    </message>
    <message>
        <source>Interactive</source>
        <translation>Interactive</translation>
    </message>
    <message>
        <source>Forsøg godkendelse igen</source>
        <translation>Retry authentication</translation>
    </message>
    <message>
        <source>Callback Set By Caller</source>
        <translation>Callback Set By Caller</translation>
    </message>
    <message>
        <source>Adgangskode kræves</source>
        <translation>Password required</translation>
    </message>
    <message>
        <source>Afbrudt</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Connection state #%1</source>
        <translation>Connection state #%1</translation>
    </message>
</context>
</TS>
