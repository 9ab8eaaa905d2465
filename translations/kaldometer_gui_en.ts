<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="da">
<context>
    <name>InstansLaas</name>
    <message>
        <source>Filen &apos;%1&apos; kan ikke åbnes: %2.</source>
        <translation>The file &apos;%1&apos; cannot be opened: %2.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; er ikke en almindelig fil.</source>
        <translation>The file &apos;%1&apos; is not a regular file.</translation>
    </message>
    <message>
        <source>Filen &apos;%1&apos; kan ikke låses: %2.</source>
        <translation>The file &apos;%1&apos; cannot be locked: %2.</translation>
    </message>
</context>
<context>
    <name>MaalerKobling</name>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>Datakvote</source>
        <translation>Data allowance</translation>
    </message>
</context>
<context>
    <name>NetworkFactory</name>
    <message>
        <source>NetworkManager kan ikke nås; forbindelserne vises, når NetworkManager kører.</source>
        <translation>NetworkManager cannot be reached; the connections are shown when NetworkManager runs.</translation>
    </message>
</context>
<context>
    <name>NmState</name>
    <message>
        <source>NetworkManager nægtede adgang.</source>
        <translation>NetworkManager denied access.</translation>
    </message>
    <message>
        <source>Redigeringsprogrammet til netværksforbindelser (nm-connection-editor) er ikke installeret.</source>
        <translation>The network connection editor (nm-connection-editor) is not installed.</translation>
    </message>
    <message>
        <source>Der er ingen enhed klar til forbindelsen.</source>
        <translation>No device is ready for the connection.</translation>
    </message>
    <message>
        <source>NetworkManager svarede ikke i tide.</source>
        <translation>NetworkManager did not answer in time.</translation>
    </message>
    <message>
        <source>Enheden eller NetworkManager rapporterede en fejl.</source>
        <translation>The device or NetworkManager reported an error.</translation>
    </message>
    <message>
        <source>Der er ingen bærebølge.</source>
        <translation>There is no carrier.</translation>
    </message>
    <message>
        <source>Der er ingen klartone.</source>
        <translation>There is no dial tone.</translation>
    </message>
    <message>
        <source>NetworkManager kører ikke eller kan ikke nås.</source>
        <translation>NetworkManager is not running or cannot be reached.</translation>
    </message>
    <message>
        <source>PPP-forbindelsen kunne ikke startes.</source>
        <translation>The PPP connection could not be started.</translation>
    </message>
    <message>
        <source>PPP-forbindelsen blev afbrudt under opkoblingen.</source>
        <translation>The PPP connection was hung up while connecting.</translation>
    </message>
    <message>
        <source>Forbindelsen fik ingen IP-adresse.</source>
        <translation>The connection got no IP address.</translation>
    </message>
    <message>
        <source>Der er fejl i modemmet eller den tilsluttede enhed.</source>
        <translation>The modem or the attached device has an error.</translation>
    </message>
    <message>
        <source>Mobilnetværket afviste tilmeldingen.</source>
        <translation>The mobile network refused the registration.</translation>
    </message>
    <message>
        <source>SIM-kortet mangler, er låst eller blev afvist.</source>
        <translation>The SIM card is missing, locked or was refused.</translation>
    </message>
</context>
<context>
    <name>PppFejl</name>
    <message>
        <source>pppd fik en alvorlig fejl.</source>
        <translation>pppd had a fatal error.</translation>
    </message>
    <message>
        <source>pppd kunne ikke bruge sine indstillinger.</source>
        <translation>pppd could not use its options.</translation>
    </message>
    <message>
        <source>pppd mangler rettigheder (kører ikke som root).</source>
        <translation>pppd lacks privileges (not running as root).</translation>
    </message>
    <message>
        <source>Kernen understøtter ikke PPP.</source>
        <translation>The kernel does not support PPP.</translation>
    </message>
    <message>
        <source>pppd blev stoppet.</source>
        <translation>pppd was stopped.</translation>
    </message>
    <message>
        <source>Modemets port kunne ikke låses.</source>
        <translation>The modem&apos;s port could not be locked.</translation>
    </message>
    <message>
        <source>Modemets port kunne ikke åbnes.</source>
        <translation>The modem&apos;s port could not be opened.</translation>
    </message>
    <message>
        <source>Opkaldsscriptet mislykkedes.</source>
        <translation>The dial script failed.</translation>
    </message>
    <message>
        <source>Kommandoen til pty kunne ikke køres.</source>
        <translation>The pty command could not be run.</translation>
    </message>
    <message>
        <source>PPP-forhandlingen mislykkedes.</source>
        <translation>The PPP negotiation failed.</translation>
    </message>
    <message>
        <source>Modtageren kunne ikke godkende sig.</source>
        <translation>The other end could not authenticate itself.</translation>
    </message>
    <message>
        <source>Forbindelsen blev afbrudt, fordi den var uvirksom.</source>
        <translation>The connection was hung up because it was idle.</translation>
    </message>
    <message>
        <source>Forbindelsen blev afbrudt, da tidsgrænsen var nået.</source>
        <translation>The connection was hung up when the time limit was reached.</translation>
    </message>
    <message>
        <source>Modtageren ringer tilbage.</source>
        <translation>The other end is calling back.</translation>
    </message>
    <message>
        <source>Modtageren svarer ikke.</source>
        <translation>The other end does not answer.</translation>
    </message>
    <message>
        <source>Modemet lagde på.</source>
        <translation>The modem hung up.</translation>
    </message>
    <message>
        <source>Linjen sender det modtagne tilbage (sløjfe).</source>
        <translation>The line sends back what it receives (loopback).</translation>
    </message>
    <message>
        <source>Modemets startscript mislykkedes.</source>
        <translation>The modem&apos;s init script failed.</translation>
    </message>
    <message>
        <source>Adgang nægtet: brugernavnet eller adgangskoden er ugyldig.</source>
        <translation>Access denied: the user name or password is not valid.</translation>
    </message>
    <message>
        <source>Forbindelsen blev afbrudt, da datagrænsen var nået.</source>
        <translation>The connection was hung up when the data limit was reached.</translation>
    </message>
    <message>
        <source>pppd sluttede med fejl nr. %1.</source>
        <translation>pppd ended with error no. %1.</translation>
    </message>
    <message>
        <source>Opkaldskommandoen kan ikke startes.</source>
        <translation>The dial command cannot be started.</translation>
    </message>
    <message>
        <source>Kommandoen, der afbryder, kan ikke startes.</source>
        <translation>The hang-up command cannot be started.</translation>
    </message>
    <message>
        <source>Forbindelsen kom ikke op.</source>
        <translation>The connection did not come up.</translation>
    </message>
    <message>
        <source>Forbindelsen er ikke en af pppd&apos;s og kan ikke afbrydes herfra.</source>
        <translation>The connection is not one of pppd&apos;s and cannot be hung up from here.</translation>
    </message>
    <message>
        <source>Forbindelserne er filerne i pppd&apos;s mappe peers; opret, ret og slet dem dér.</source>
        <translation>The connections are the files in pppd&apos;s folder peers; create, edit and delete them there.</translation>
    </message>
    <message>
        <source>Kernens netværksforbindelser kan ikke følges.</source>
        <translation>The kernel&apos;s network links cannot be followed.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuller</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nej</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Prøv igen</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>A&amp;fslut</source>
        <translation>&amp;Quit</translation>
    </message>
</context>
<context>
    <name>SodiumPasswordHasher</name>
    <message>
        <source>Adgangskoder kan hverken kontrolleres eller gemmes, fordi programdelen %1 mangler. Ingen adgangskode godtages, før Kaldometer er installeret igen.</source>
        <translation>Passwords can be neither checked nor saved, because the program part %1 is missing. No password is accepted until Kaldometer is installed again.</translation>
    </message>
    <message>
        <source>Adgangskode</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>SqliteRegistry</name>
    <message>
        <source>Indstillingerne bruges af et andet program.</source>
        <translation>The settings are in use by another program.</translation>
    </message>
    <message>
        <source>Indstillingsfilen %1 kan ikke åbnes (SQLite-fejl %2).</source>
        <translation>The settings file %1 cannot be opened (SQLite error %2).</translation>
    </message>
    <message>
        <source>Indstillingsfilen %1 kan ikke læses og kan ikke flyttes til %2.</source>
        <translation>The settings file %1 cannot be read and cannot be moved to %2.</translation>
    </message>
    <message>
        <source>%1 til %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Indstillingsfilen %1 kunne ikke læses. Kaldometer har flyttet %2 og starter med tomme indstillinger.</source>
        <translation>The settings file %1 could not be read. Kaldometer has moved %2 and starts with empty settings.</translation>
    </message>
</context>
<context>
    <name>UserHive</name>
    <message>
        <source>Mappen til indstillingerne, &apos;%1&apos;, kan ikke oprettes. Kontrollér, at du har skriveadgang til den overliggende mappe.</source>
        <translation>The settings folder, &apos;%1&apos;, cannot be created. Check that you can write to the folder above it.</translation>
    </message>
    <message>
        <source>Indstillingsfilen &apos;%1&apos; kan ikke skrives, fordi mappen eller filen er skrivebeskyttet. Kaldometer bruger de gemte indstillinger, men kan ikke gemme ændringer, før den kan skrives igen.</source>
        <translation>The settings file &apos;%1&apos; cannot be written, because the folder or the file is read-only. Kaldometer uses the saved settings, but cannot save changes until it can be written again.</translation>
    </message>
    <message>
        <source>Indstillingerne bruges af et andet program</source>
        <translation>The settings are in use by another program</translation>
    </message>
</context>
<context>
    <name>XdgAutostart</name>
    <message>
        <source>Kaldometer kunne ikke skrive filen &apos;%1&apos;, som starter programmet ved opstart: %2.</source>
        <translation>Kaldometer could not write the file &apos;%1&apos;, which starts the program at login: %2.</translation>
    </message>
    <message>
        <source>programmets sti indeholder et linjeskift</source>
        <translation>the program&apos;s path contains a line break</translation>
    </message>
    <message>
        <source>Kaldometer kunne ikke fjerne filen &apos;%1&apos;, som starter programmet ved opstart: %2.</source>
        <translation>Kaldometer could not remove the file &apos;%1&apos;, which starts the program at login: %2.</translation>
    </message>
</context>
<context>
    <name>km::gui::TfrmID</name>
    <message>
        <source>Identifikation</source>
        <translation>Identification</translation>
    </message>
    <message>
        <source>Adgangskoden identificerer dig overfor Kaldometer. Dialogboksen lukker efter %1 sekunder.</source>
        <translation>The password identifies you to Kaldometer. The dialog closes after %1 seconds.</translation>
    </message>
    <message>
        <source>Skriv din adgangskode:</source>
        <translation>Type your password:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Annuller</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>km::gui::TfrmIndstillinger</name>
    <message>
        <source>%1 - Indstillinger</source>
        <translation>%1 - Settings</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuller</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Generelt</source>
        <translation>General</translation>
    </message>
    <message>
        <source> Opgørelsesperiode </source>
        <translation> Accounting period </translation>
    </message>
    <message>
        <source>Startdato:</source>
        <translation>Start date:</translation>
    </message>
    <message>
        <source>Slutdato:</source>
        <translation>End date:</translation>
    </message>
    <message>
        <source>måned(er)</source>
        <translation>month(s)</translation>
    </message>
    <message>
        <source>Periodelængde:</source>
        <translation>Period length:</translation>
    </message>
    <message>
        <source>&amp;Kør ved opstart</source>
        <translation>&amp;Run at login</translation>
    </message>
    <message>
        <source>&amp;Start minimeret som ikon i Proceslinien</source>
        <translation>&amp;Start minimized as an icon in the taskbar</translation>
    </message>
    <message>
        <source>&amp;Bevar øverst</source>
        <translation>&amp;Keep on top</translation>
    </message>
    <message>
        <source>St&amp;art først programmer, når forbindelsen er etableret</source>
        <translation>St&amp;art programs only when the connection is established</translation>
    </message>
    <message>
        <source> Opkaldsmedie </source>
        <translation> Call medium </translation>
    </message>
    <message>
        <source>Opkald via analogt modem</source>
        <translation>Calls via analog modem</translation>
    </message>
    <message>
        <source>Opkald via ISDN</source>
        <translation>Calls via ISDN</translation>
    </message>
    <message>
        <source>Gennemsnitligt antal sekunder fra opringning foretages og til &quot;røret løftes&quot; hos udbyderen</source>
        <translation>Average number of seconds from dialing until the provider &quot;picks up&quot;</translation>
    </message>
    <message>
        <source>Vis</source>
        <translation>Display</translation>
    </message>
    <message>
        <source> Statusvindue ved opkald </source>
        <translation> Status window during calls </translation>
    </message>
    <message>
        <source>Bevar uændret</source>
        <translation>Leave unchanged</translation>
    </message>
    <message>
        <source>&amp;Pop-op ved opkald/Minimér ved opkaldsophør</source>
        <translation>&amp;Pop up at call/Minimize at call end</translation>
    </message>
    <message>
        <source>Minimér ved opkald/Pop-op ved opkaldsophør</source>
        <translation>Minimize at call/Pop up at call end</translation>
    </message>
    <message>
        <source>&amp;Vis samlet tid og beløb i statusvindue</source>
        <translation>Show the &amp;total time and amount in the status window</translation>
    </message>
    <message>
        <source>Vi&amp;s programtitellinie</source>
        <translation>Show the title &amp;bar</translation>
    </message>
    <message>
        <source>Vis &amp;opkaldsstatus, når programtitellinien er skjult</source>
        <translation>Show the call &amp;status when the title bar is hidden</translation>
    </message>
    <message>
        <source> Farver i statusvindue </source>
        <translation> Colors of the status window </translation>
    </message>
    <message>
        <source>Skriftfarve:</source>
        <translation>Text color:</translation>
    </message>
    <message>
        <source>Baggrundsfarve:</source>
        <translation>Background color:</translation>
    </message>
    <message>
        <source>Lyd</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Vælg en lydfil til afspilning efter et antal minutters opkobling. Slet filen eller sæt interval til 0, hvis du ikke ønsker en lydafspilning</source>
        <translation>Choose a sound file to play after a number of minutes online. Delete the file or set the interval to 0 if you want no sound</translation>
    </message>
    <message>
        <source>&amp;Lydfil:</source>
        <translation>Sound &amp;file:</translation>
    </message>
    <message>
        <source>Vælg lydfil</source>
        <translation>Choose sound file</translation>
    </message>
    <message>
        <source>Afspil lydfil</source>
        <translation>Play sound file</translation>
    </message>
    <message>
        <source>Lydfiler (*.wav)</source>
        <translation>Sound files (*.wav)</translation>
    </message>
    <message>
        <source>&amp;Afspil med interval (antal minutter):</source>
        <translation>&amp;Play at an interval of (minutes):</translation>
    </message>
    <message>
        <source>Sikkerhedskopiering</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>&amp;Lav sikkerhedskopi af opkald hver</source>
        <translation>&amp;Back up the call every</translation>
    </message>
    <message>
        <source>L&amp;av sikkerhedskopi af opkaldsdata (.dat-filer)</source>
        <translation>Back up the call &amp;data (.dat files)</translation>
    </message>
    <message>
        <source>La&amp;v sikkerhedskopi af Registreringsdatabase til fil</source>
        <translation>Back up the &amp;registry to a file</translation>
    </message>
    <message>
        <source>&amp;Gendan Registreringsdatabase fra fil ved programstart</source>
        <translation>Res&amp;tore the registry from the file at program start</translation>
    </message>
    <message>
        <source>Vælg fil</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>Fil:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Vælg sikkerhedskopifil</source>
        <translation>Choose backup file</translation>
    </message>
    <message>
        <source>Inifiler (*.ini);;Alle filer (*)</source>
        <translation>INI files (*.ini);;All files (*)</translation>
    </message>
    <message>
        <source>Lav &amp;sikkerhedskopi nu</source>
        <translation>Back up &amp;now</translation>
    </message>
    <message>
        <source>G&amp;endan Registreringsdatabase</source>
        <translation>R&amp;estore registry</translation>
    </message>
    <message>
        <source> Opkaldsdatamappe </source>
        <translation> Call data folder </translation>
    </message>
    <message>
        <source>Gem opkaldsdata i denne mappe:</source>
        <translation>Save the call data in this folder:</translation>
    </message>
    <message>
        <source>Vælg mappe</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Vælg mappe til opkaldsdata:</source>
        <translation>Choose the folder for call data:</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>Advar, når periodens forbrug når kr.:</source>
        <translation>Warn when the period&apos;s spending reaches kr.:</translation>
    </message>
    <message>
        <source>Afbryd forbindelsen, når periodens forbrug når kr.:</source>
        <translation>Hang up when the period&apos;s spending reaches kr.:</translation>
    </message>
    <message>
        <source>0 slår advarslen eller afbrydelsen fra.</source>
        <translation>0 turns the warning or the hang-up off.</translation>
    </message>
    <message>
        <source> Datakvote </source>
        <translation> Data allowance </translation>
    </message>
    <message>
        <source>Advar, når periodens dataforbrug når (%):</source>
        <translation>Warn when the period&apos;s data use reaches (%):</translation>
    </message>
    <message>
        <source>Afbryd forbindelsen, når datakvoten er brugt</source>
        <translation>Hang up when the data allowance is used up</translation>
    </message>
    <message>
        <source>Vis periodens dataforbrug i stedet for opkaldets</source>
        <translation>Show the period&apos;s data use instead of the call&apos;s</translation>
    </message>
    <message>
        <source>Brugere</source>
        <translation>Users</translation>
    </message>
    <message>
        <source> Identifikation </source>
        <translation> Identification </translation>
    </message>
    <message>
        <source>Aldrig</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>Ved programstart</source>
        <translation>At program start</translation>
    </message>
    <message>
        <source>Ved opkald mv.</source>
        <translation>At calls etc.</translation>
    </message>
    <message>
        <source>Identifikation ved programafslutning</source>
        <translation>Identification at program exit</translation>
    </message>
    <message>
        <source>Antal sekunder til at skrive adgangskode:</source>
        <translation>Seconds to type the password:</translation>
    </message>
    <message>
        <source>&amp;Rettigheder:</source>
        <translation>&amp;Rights:</translation>
    </message>
    <message>
        <source>Ændre i brugeropsætning</source>
        <translation>Change the user setup</translation>
    </message>
    <message>
        <source>Ændre i Indstillinger</source>
        <translation>Change the settings</translation>
    </message>
    <message>
        <source>Ændre i Opkaldsoversigt</source>
        <translation>Change the calls</translation>
    </message>
    <message>
        <source>Ændre i TakstWizard</source>
        <translation>Change the rates</translation>
    </message>
    <message>
        <source>Afslutte Kaldometer</source>
        <translation>Quit Kaldometer</translation>
    </message>
    <message>
        <source>&amp;Ny bruger...</source>
        <translation>&amp;New user...</translation>
    </message>
    <message>
        <source>&amp;Rediger...</source>
        <translation>&amp;Edit...</translation>
    </message>
    <message>
        <source>&amp;Slet bruger</source>
        <translation>&amp;Delete user</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Kaldometer holder øje med, om programmet bliver afsluttet korrekt. Ukorrekt afslutning kan skyldes computernedbrud eller at nogen har forsøgt at lukke Kaldometer uden gyldig kode.</source>
        <translation>Kaldometer watches whether the program is closed correctly. An incorrect close may come from a computer crash or from someone trying to close Kaldometer without a valid password.</translation>
    </message>
    <message>
        <source>Oversigten viser som standard de sidste 10 hændelser. Klik &apos;Vis alle&apos;, hvis du ønsker at se alle registrerede hændelser.</source>
        <translation>The overview shows the last 10 events by default. Click &apos;Show all&apos; if you want to see every recorded event.</translation>
    </message>
    <message>
        <source>Åbnet</source>
        <translation>Opened</translation>
    </message>
    <message>
        <source>Afsluttet</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>&amp;Giv meddelelse ved ukorrekt afslutning</source>
        <translation>&amp;Notify me of an incorrect close</translation>
    </message>
    <message>
        <source>&amp;Vis alle</source>
        <translation>&amp;Show all</translation>
    </message>
    <message>
        <source>N&amp;ulstil...</source>
        <translation>&amp;Reset...</translation>
    </message>
    <message>
        <source> Sprog </source>
        <translation> Language </translation>
    </message>
    <message>
        <source>Som systemet</source>
        <translation>As the system</translation>
    </message>
    <message>
        <source>Et andet sprog bruges fra næste start.</source>
        <translation>Another language is used from the next start.</translation>
    </message>
    <message>
        <source>sekund</source>
        <translation>seconds</translation>
    </message>
</context>
<context>
    <name>km::gui::TfrmKM</name>
    <message>
        <source>Tid:</source>
        <translation>Dur</translation>
    </message>
    <message>
        <source>Beløb:</source>
        <translation>Cost</translation>
    </message>
    <message>
        <source>Samlet tid:</source>
        <translation>Total time</translation>
    </message>
    <message>
        <source>Samlet beløb:</source>
        <translation>Total cost</translation>
    </message>
    <message>
        <source>Dag:</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Aften:</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>Rest, dag:</source>
        <translation>Left, day</translation>
    </message>
    <message>
        <source>Rest, aften:</source>
        <translation>Left, night</translation>
    </message>
    <message>
        <source>MB:</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Rest:</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Læg på</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <source>&amp;Kald op</source>
        <translation>&amp;Dial</translation>
    </message>
    <message>
        <source>&amp;Læg på</source>
        <translation>&amp;Hang up</translation>
    </message>
    <message>
        <source>&amp;Prissammenligning...</source>
        <translation>&amp;Price comparison...</translation>
    </message>
    <message>
        <source>M&amp;ånedsoversigt</source>
        <translation>Mo&amp;nth overview</translation>
    </message>
    <message>
        <source>&amp;Opkaldsoversigt</source>
        <translation>&amp;Call overview</translation>
    </message>
    <message>
        <source>&amp;Forbindelser</source>
        <translation>C&amp;onnections</translation>
    </message>
    <message>
        <source>&amp;Brugere...</source>
        <translation>&amp;Users...</translation>
    </message>
    <message>
        <source>&amp;Indstillinger...</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>&amp;Hjælp</source>
        <translation>He&amp;lp</translation>
    </message>
    <message>
        <source>Præsentation</source>
        <translation>Presentation</translation>
    </message>
    <message>
        <source>&amp;Minimer</source>
        <translation>&amp;Minimize</translation>
    </message>
    <message>
        <source>&amp;Afslut</source>
        <translation>&amp;Quit</translation>
    </message>
</context>
<context>
    <name>km::gui::TfrmKonvertering</name>
    <message>
        <source>Import af gamle logfiler</source>
        <translation>Import of old log files</translation>
    </message>
    <message>
        <source>Kaldometer kan importere dine gamle .log-filer, så de kan anvendes i denne version af programmet. De gamle filer bliver ikke slettet.</source>
        <translation>Kaldometer can import your old .log files, so that they can be used in this version of the program. The old files are not deleted.</translation>
    </message>
    <message>
        <source>Placering af gamle .log-filer:</source>
        <translation>Location of the old .log files:</translation>
    </message>
    <message>
        <source>Destinationsmappe:</source>
        <translation>Destination folder:</translation>
    </message>
    <message>
        <source>Vælg mappe</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Annuller</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Hjælp</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>km::gui::TfrmOversigt</name>
    <message>
        <source>Værktøjer</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Åbn logfil</source>
        <translation>Open call file</translation>
    </message>
    <message>
        <source>Udskriv oversigt</source>
        <translation>Print overview</translation>
    </message>
    <message>
        <source>Slet markerede opkald</source>
        <translation>Delete the selected calls</translation>
    </message>
    <message>
        <source>Vis opkaldsudvælgelse</source>
        <translation>Show call selection</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Tøm oversigt</source>
        <translation>Clear overview</translation>
    </message>
    <message>
        <source>Månedsoversigt</source>
        <translation>Month overview</translation>
    </message>
    <message>
        <source>Prissammenligning</source>
        <translation>Price comparison</translation>
    </message>
    <message>
        <source>Indlæs udvalgte opkald</source>
        <translation>Load selected calls</translation>
    </message>
    <message>
        <source>Marker de opkald, du ønsker at lave prissammenligning på, og luk opkaldsoversigten igen.</source>
        <translation>Select the calls you want a price comparison of, and close the call overview again.</translation>
    </message>
    <message>
        <source> Opkaldsudvælgelse</source>
        <translation> Call selection</translation>
    </message>
    <message>
        <source> Periode </source>
        <translation> Period </translation>
    </message>
    <message>
        <source>i &amp;dag</source>
        <translation>to&amp;day</translation>
    </message>
    <message>
        <source>denne &amp;måned</source>
        <translation>this &amp;month</translation>
    </message>
    <message>
        <source>udvalgt &amp;periode</source>
        <translation>chosen &amp;period</translation>
    </message>
    <message>
        <source>fr&amp;a:</source>
        <translation>f&amp;rom:</translation>
    </message>
    <message>
        <source>&amp;til:</source>
        <translation>t&amp;o:</translation>
    </message>
    <message>
        <source>F&amp;orbindelse:</source>
        <translation>Co&amp;nnection:</translation>
    </message>
    <message>
        <source>&amp;Bruger:</source>
        <translation>&amp;User:</translation>
    </message>
    <message>
        <source> Status </source>
        <translation> Status </translation>
    </message>
    <message>
        <source>A&amp;ktive</source>
        <translation>Act&amp;ive</translation>
    </message>
    <message>
        <source>&amp;Slettede</source>
        <translation>De&amp;leted</translation>
    </message>
    <message>
        <source>&amp;Indlæs</source>
        <translation>Lo&amp;ad</translation>
    </message>
    <message>
        <source> Statistik</source>
        <translation> Statistics</translation>
    </message>
    <message>
        <source>Marker de opkald, du ønsker at se statistik for.</source>
        <translation>Select the calls you want to see statistics for.</translation>
    </message>
    <message>
        <source>Gennemsnit pr. dag:</source>
        <translation>Average per day:</translation>
    </message>
    <message>
        <source>Opkald:</source>
        <translation>Calls:</translation>
    </message>
    <message>
        <source>Tid:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Kroner:</source>
        <translation>Kroner:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>Gennemsnit pr. opkald:</source>
        <translation>Average per call:</translation>
    </message>
    <message>
        <source>Pris pr. minut:</source>
        <translation>Price per minute:</translation>
    </message>
    <message>
        <source>Åbn opkaldsoversigt</source>
        <translation>Open call overview</translation>
    </message>
    <message>
        <source>Opkaldsoversigter (*.dat)</source>
        <translation>Call files (*.dat)</translation>
    </message>
    <message>
        <source>&amp;Filer</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Å&amp;bn...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Import &amp;af .log-filer...</source>
        <translation>&amp;Import .log files...</translation>
    </message>
    <message>
        <source>Opdater dataformat...</source>
        <translation>Update data format...</translation>
    </message>
    <message>
        <source>&amp;Eksporter poster</source>
        <translation>&amp;Export records</translation>
    </message>
    <message>
        <source>til &amp;kommasepareret tekstfil...</source>
        <translation>to &amp;comma-separated text file...</translation>
    </message>
    <message>
        <source>til &amp;semikolonsepareret tekstfil...</source>
        <translation>to &amp;semicolon-separated text file...</translation>
    </message>
    <message>
        <source>til &amp;tabulatorsepareret tekstfil...</source>
        <translation>to &amp;tab-separated text file...</translation>
    </message>
    <message>
        <source>til &amp;Kaldometer 1 .log-fil...</source>
        <translation>to &amp;Kaldometer 1 .log file...</translation>
    </message>
    <message>
        <source>&amp;Udskriv</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Luk</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Rediger</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Kopier</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Nyt...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>&amp;Rediger...</source>
        <translation>Ed&amp;it...</translation>
    </message>
    <message>
        <source>Sl&amp;et</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Marker alt</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>&amp;Vis</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Op&amp;kaldsudvælgelse</source>
        <translation>&amp;Call selection</translation>
    </message>
    <message>
        <source>&amp;Statistik</source>
        <translation>&amp;Statistics</translation>
    </message>
    <message>
        <source>S&amp;orter opkald</source>
        <translation>S&amp;ort calls</translation>
    </message>
    <message>
        <source>&amp;Funktioner</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>I&amp;ndlæs udvalgte opkald</source>
        <translation>&amp;Load selected calls</translation>
    </message>
    <message>
        <source>&amp;Tøm opkaldsoversigt</source>
        <translation>&amp;Clear call overview</translation>
    </message>
    <message>
        <source>&amp;Månedsoversigt</source>
        <translation>&amp;Month overview</translation>
    </message>
    <message>
        <source>&amp;Prissammenligning...</source>
        <translation>&amp;Price comparison...</translation>
    </message>
    <message>
        <source>&amp;Hjælp</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Slet</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Eksporter til tekstfil</source>
        <translation>Export to text file</translation>
    </message>
    <message>
        <source>Tekstfiler (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Filfejl</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>Eksporter til Kaldometer 1 .log-fil</source>
        <translation>Export to Kaldometer 1 .log file</translation>
    </message>
    <message>
        <source>Logfiler (*.log)</source>
        <translation>Log files (*.log)</translation>
    </message>
    <message>
        <source>Der kan ikke udskrives, fordi programdelen %1 mangler. Installér Kaldometer igen.</source>
        <translation>Nothing can be printed, because the program part %1 is missing. Install Kaldometer again.</translation>
    </message>
    <message>
        <source>Udskriften kunne ikke startes.</source>
        <translation>The printout could not be started.</translation>
    </message>
    <message>
        <source>Udskriver...</source>
        <translation>Printing...</translation>
    </message>
    <message>
        <source>efter %1</source>
        <translation>by %1</translation>
    </message>
</context>
<context>
    <name>km::gui::TfrmPrissammenligning</name>
    <message>
        <source>%1 - Prissammenligning</source>
        <translation>%1 - Price comparison</translation>
    </message>
    <message>
        <source>Marker de takstordninger, du ønsker beregnet:</source>
        <translation>Tick the tariff schemes you want priced:</translation>
    </message>
    <message>
        <source>Takstordning</source>
        <translation>Tariff scheme</translation>
    </message>
    <message>
        <source>Pris, kr. </source>
        <translation>Price, kr. </translation>
    </message>
    <message>
        <source>Takstfildato</source>
        <translation>Schemes file date</translation>
    </message>
    <message>
        <source> Opkald </source>
        <translation> Call </translation>
    </message>
    <message>
        <source>&amp;Enkelt opkald:</source>
        <translation>&amp;Single call:</translation>
    </message>
    <message>
        <source>&amp;Opkald fra Opkaldsoversigt:</source>
        <translation>Calls &amp;from the call overview:</translation>
    </message>
    <message>
        <source>Vælg &amp;opkald...</source>
        <translation>Ch&amp;oose calls...</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>&amp;Dag:</source>
        <translation>&amp;Day:</translation>
    </message>
    <message>
        <source>St&amp;arttidspunkt:</source>
        <translation>St&amp;art time:</translation>
    </message>
    <message>
        <source>&amp;Varighed:</source>
        <translation>D&amp;uration:</translation>
    </message>
    <message>
        <source>Da&amp;ta:</source>
        <translation>Da&amp;ta:</translation>
    </message>
    <message>
        <source>Antal opkald:</source>
        <translation>Number of calls:</translation>
    </message>
    <message>
        <source>Samlet varighed:</source>
        <translation>Total duration:</translation>
    </message>
    <message>
        <source>Marker alle</source>
        <translation>Tick all</translation>
    </message>
    <message>
        <source>&amp;Beregn</source>
        <translation>&amp;Calculate</translation>
    </message>
    <message>
        <source>&amp;Luk</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Annuller</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>km::gui::TfrmRedOpkald</name>
    <message>
        <source> Opkaldsdata </source>
        <translation> Call data </translation>
    </message>
    <message>
        <source>Dato:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Kl.:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Forbindelse:</source>
        <translation>Connection:</translation>
    </message>
    <message>
        <source>Varighed:</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>Pris, kr.:</source>
        <translation>Price, kr.:</translation>
    </message>
    <message>
        <source>øre:</source>
        <translation>øre:</translation>
    </message>
    <message>
        <source>Bruger:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Annuller</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>km::gui::TfrmTakstWizard</name>
    <message>
        <source>Takst og programmer for</source>
        <translation>Rates and programs for</translation>
    </message>
    <message>
        <source>     %1 Takst Wizard</source>
        <translation>     %1 Tariff Wizard</translation>
    </message>
    <message>
        <source>Vælg program eller fil</source>
        <translation>Choose a program or file</translation>
    </message>
    <message>
        <source>Programmer (alle filer) (*)</source>
        <translation>Programs (all files) (*)</translation>
    </message>
    <message>
        <source>Vælg den mappe, du ønsker, programmet skal starte i.</source>
        <translation>Choose the folder you want the program to start in.</translation>
    </message>
    <message>
        <source>&amp;Standardordninger</source>
        <translation>&amp;Standard schemes</translation>
    </message>
    <message>
        <source>Indlæs standardordninger</source>
        <translation>Load standard schemes</translation>
    </message>
    <message>
        <source>&amp;Brugerordninger</source>
        <translation>&amp;User schemes</translation>
    </message>
    <message>
        <source>&amp;Gratis/Ingen registrering</source>
        <translation>&amp;Free/No metering</translation>
    </message>
    <message>
        <source>&amp;Opkaldsafgift:</source>
        <translation>&amp;Call charge:</translation>
    </message>
    <message>
        <source>Pris pr. minut, takst &amp;1:</source>
        <translation>Price per minute, rate &amp;1:</translation>
    </message>
    <message>
        <source>Pris pr. minut, takst &amp;2:</source>
        <translation>Price per minute, rate &amp;2:</translation>
    </message>
    <message>
        <source>Pris pr. minut, takst &amp;3:</source>
        <translation>Price per minute, rate &amp;3:</translation>
    </message>
    <message>
        <source>Pris pr. minut, takst &amp;4:</source>
        <translation>Price per minute, rate &amp;4:</translation>
    </message>
    <message>
        <source>&amp;Starttidspunkt periode 1 (tt:mm):</source>
        <translation>&amp;Start of period 1 (hh:mm):</translation>
    </message>
    <message>
        <source>S&amp;tarttidspunkt periode 2 (tt:mm):</source>
        <translation>S&amp;tart of period 2 (hh:mm):</translation>
    </message>
    <message>
        <source>St&amp;arttidspunkt periode 3 (tt:mm):</source>
        <translation>St&amp;art of period 3 (hh:mm):</translation>
    </message>
    <message>
        <source>Sta&amp;rttidspunkt periode 4 (tt:mm):</source>
        <translation>Sta&amp;rt of period 4 (hh:mm):</translation>
    </message>
    <message>
        <source> Opkaldsafgift opkræves i: </source>
        <translation> Call charge applies in: </translation>
    </message>
    <message>
        <source>p&amp;eriode 1 efter:</source>
        <translation>p&amp;eriod 1 after:</translation>
    </message>
    <message>
        <source>per&amp;iode 2 efter:</source>
        <translation>per&amp;iod 2 after:</translation>
    </message>
    <message>
        <source>sek.</source>
        <translation>sec.</translation>
    </message>
    <message>
        <source> Nedsat takst </source>
        <translation> Reduced rate </translation>
    </message>
    <message>
        <source>Hele dagen:</source>
        <translation>All day:</translation>
    </message>
    <message>
        <source>&amp;Lørdag</source>
        <translation>Sat&amp;urday</translation>
    </message>
    <message>
        <source>S&amp;øndag</source>
        <translation>Sun&amp;day</translation>
    </message>
    <message>
        <source>man-fre</source>
        <translation>Mon-Fri</translation>
    </message>
    <message>
        <source>lørdag</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>søndag</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Periode 1</source>
        <translation>Period 1</translation>
    </message>
    <message>
        <source>Periode 2</source>
        <translation>Period 2</translation>
    </message>
    <message>
        <source>Periode 3</source>
        <translation>Period 3</translation>
    </message>
    <message>
        <source>Periode 4</source>
        <translation>Period 4</translation>
    </message>
    <message>
        <source>Angiv vilkårene for InternetStik:</source>
        <translation>Enter the terms of InternetStik:</translation>
    </message>
    <message>
        <source>A&amp;ntal timer i normaltakstperiode:</source>
        <translation>&amp;Hours in the normal-rate period:</translation>
    </message>
    <message>
        <source>An&amp;tal timer i nedsattakstperiode:</source>
        <translation>Hours in the &amp;reduced-rate period:</translation>
    </message>
    <message>
        <source>&amp;Optællingsperiode:</source>
        <translation>C&amp;ounting period:</translation>
    </message>
    <message>
        <source>måneder</source>
        <translation>months</translation>
    </message>
    <message>
        <source>&amp;Startdato:</source>
        <translation>&amp;Start date:</translation>
    </message>
    <message>
        <source>Sl&amp;utdato:</source>
        <translation>&amp;End date:</translation>
    </message>
    <message>
        <source>Angiv vilkårene for dataforbruget:</source>
        <translation>Enter the terms of the data use:</translation>
    </message>
    <message>
        <source>&amp;Pris pr. MB i datakvoten (øre):</source>
        <translation>&amp;Price per MB in the allowance (øre):</translation>
    </message>
    <message>
        <source>&amp;Datakvote pr. periode (MB):</source>
        <translation>&amp;Data allowance per period (MB):</translation>
    </message>
    <message>
        <source>P&amp;ris pr. MB ud over kvoten (øre):</source>
        <translation>P&amp;rice per MB beyond it (øre):</translation>
    </message>
    <message>
        <source>Tidsprisen (0 når der ingen er) angives på forrige side.</source>
        <translation>The price of time (0 when there is none) is given on the previous page.</translation>
    </message>
    <message>
        <source>Helligdagstakst</source>
        <translation>Public holiday rate</translation>
    </message>
    <message>
        <source>&amp;Søndagstakst på helligdage</source>
        <translation>&amp;Sunday rate on public holidays</translation>
    </message>
    <message>
        <source>Opkaldsafgift</source>
        <translation>Call charge</translation>
    </message>
    <message>
        <source>&amp;Opkaldsafgift opkræves kun, hvis forbindelsen etableres</source>
        <translation>&amp;Call charge only if the connection is established</translation>
    </message>
    <message>
        <source>Minuttakst</source>
        <translation>Per-minute rate</translation>
    </message>
    <message>
        <source>Tæller fra modtageren &quot;løfter røret&quot;</source>
        <translation>Counts from when the other end &quot;picks up&quot;</translation>
    </message>
    <message>
        <source>Tæller fra forbindelsen er færdigetableret</source>
        <translation>Counts from when the connection is fully established</translation>
    </message>
    <message>
        <source>Yderligere rabat i lavtakstperioden:</source>
        <translation>Further discount in the low-rate period:</translation>
    </message>
    <message>
        <source>&amp;Rabattakst:</source>
        <translation>&amp;Discount rate:</translation>
    </message>
    <message>
        <source>R&amp;abattakst udløses efter:</source>
        <translation>Discount rate &amp;applies after:</translation>
    </message>
    <message>
        <source>minutters opkobling</source>
        <translation>minutes online</translation>
    </message>
    <message>
        <source>i lavtakstperioden</source>
        <translation>in the low-rate period</translation>
    </message>
    <message>
        <source>Hverdage efter kl.:</source>
        <translation>Weekdays after:</translation>
    </message>
    <message>
        <source>Program %1</source>
        <translation>Program %1</translation>
    </message>
    <message>
        <source>Pr&amp;ogram/fil:</source>
        <translation>Pr&amp;ogram/file:</translation>
    </message>
    <message>
        <source>&amp;Sti og filnavn:</source>
        <translation>File &amp;path:</translation>
    </message>
    <message>
        <source>&amp;Parametre:</source>
        <translation>Para&amp;meters:</translation>
    </message>
    <message>
        <source>St&amp;art i:</source>
        <translation>St&amp;art in:</translation>
    </message>
    <message>
        <source>Vælg program</source>
        <translation>Choose program</translation>
    </message>
    <message>
        <source>Vælg startmappe</source>
        <translation>Choose start folder</translation>
    </message>
    <message>
        <source>&amp;Kør ved opkobling</source>
        <translation>&amp;Run when connecting</translation>
    </message>
    <message>
        <source>Skriv takster til takstfil</source>
        <translation>Write rates to schemes file</translation>
    </message>
    <message>
        <source>&lt; &amp;Tilbage</source>
        <translation>&lt; &amp;Back</translation>
    </message>
    <message>
        <source>Annuller</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tilknyt programmer eller filer, som du ønsker at køre fra Kaldometers menu eller ved opkobling.</source>
        <translation>Attach programs or files that you want to run from Kaldometer&apos;s menu or when connecting.</translation>
    </message>
</context>
<context>
    <name>km::gui::TfrmTilslut</name>
    <message>
        <source>%1 - Forbindelser</source>
        <translation>%1 - Connections</translation>
    </message>
    <message>
        <source> Adgangsoplysninger</source>
        <translation> Login details</translation>
    </message>
    <message>
        <source>Skjul adgangsoplysninger</source>
        <translation>Hide login details</translation>
    </message>
    <message>
        <source>&amp;Brugernavn:</source>
        <translation>&amp;User name:</translation>
    </message>
    <message>
        <source>&amp;Adgangskode:</source>
        <translation>&amp;Password:</translation>
    </message>
    <message>
        <source>&amp;Gem adgangskode</source>
        <translation>&amp;Save password</translation>
    </message>
    <message>
        <source>Gem adgangsoplysninger:</source>
        <translation>Save login details:</translation>
    </message>
    <message>
        <source>Gem adgangsoplysninger</source>
        <translation>Save login details</translation>
    </message>
    <message>
        <source>Dobbeltklik på en forbindelse for at kalde op</source>
        <translation>Double-click a connection to dial</translation>
    </message>
    <message>
        <source>Om Kaldometer</source>
        <translation>About Kaldometer</translation>
    </message>
    <message>
        <source>Version %1

Tarnvig&apos;s Software</source>
        <translation>Version %1

Tarnvig&apos;s Software</translation>
    </message>
    <message>
        <source>&amp;Forbindelse</source>
        <translation>&amp;Connection</translation>
    </message>
    <message>
        <source>&amp;Kald op</source>
        <translation>&amp;Dial</translation>
    </message>
    <message>
        <source>&amp;Ny</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Gem adgangsoplysninger</source>
        <translation>&amp;Save login details</translation>
    </message>
    <message>
        <source>&amp;Slet</source>
        <translation>De&amp;lete</translation>
    </message>
    <message>
        <source>&amp;Takst og programmer...</source>
        <translation>&amp;Rates and programs...</translation>
    </message>
    <message>
        <source>N&amp;ulstil forbrug</source>
        <translation>Res&amp;et spending</translation>
    </message>
    <message>
        <source>&amp;Egenskaber</source>
        <translation>&amp;Properties</translation>
    </message>
    <message>
        <source>Luk</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&amp;Afslut</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Vis</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Adgangsoplysninger</source>
        <translation>&amp;Login details</translation>
    </message>
    <message>
        <source>Opstil i&amp;koner på række</source>
        <translation>Line up &amp;icons</translation>
    </message>
    <message>
        <source>F&amp;unktioner</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Prissammenligning...</source>
        <translation>&amp;Price comparison...</translation>
    </message>
    <message>
        <source>&amp;Månedsoversigt</source>
        <translation>&amp;Month overview</translation>
    </message>
    <message>
        <source>&amp;Opkaldsoversigt</source>
        <translation>&amp;Call overview</translation>
    </message>
    <message>
        <source>Import &amp;af .log-filer...</source>
        <translation>&amp;Import .log files...</translation>
    </message>
    <message>
        <source>Opdater dataformat...</source>
        <translation>Update data format...</translation>
    </message>
    <message>
        <source>&amp;Sikkerhedskopi...</source>
        <translation>&amp;Backup...</translation>
    </message>
    <message>
        <source>&amp;Brugere...</source>
        <translation>&amp;Users...</translation>
    </message>
    <message>
        <source>&amp;Indstillinger...</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>&amp;Hjælp</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Præsentation</source>
        <translation>&amp;Presentation</translation>
    </message>
    <message>
        <source>&amp;Om Kaldometer</source>
        <translation>&amp;About Kaldometer</translation>
    </message>
    <message>
        <source>Værktøjslinje</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Kald op</source>
        <translation>Dial</translation>
    </message>
    <message>
        <source>Takst og programmer</source>
        <translation>Rates and programs</translation>
    </message>
    <message>
        <source>Opkaldsoversigt</source>
        <translation>Call overview</translation>
    </message>
    <message>
        <source>Månedsforbrug</source>
        <translation>Monthly spending</translation>
    </message>
    <message>
        <source>Prissammenligning</source>
        <translation>Price comparison</translation>
    </message>
    <message>
        <source>Indstillinger</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Brugere</source>
        <translation>Users</translation>
    </message>
    <message>
        <source>Afslut Kaldometer</source>
        <translation>Quit Kaldometer</translation>
    </message>
</context>
<context>
    <name>km::platform::sim::SimEntryDialog</name>
    <message>
        <source>&amp;ISDN</source>
        <translation>&amp;ISDN</translation>
    </message>
    <message>
        <source>Ny forbindelse</source>
        <translation>New connection</translation>
    </message>
    <message>
        <source>Egenskaber for %1</source>
        <translation>Properties of %1</translation>
    </message>
    <message>
        <source>(uændret)</source>
        <translation>(unchanged)</translation>
    </message>
    <message>
        <source>&amp;Navn:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Telefonnummer:</source>
        <translation>&amp;Phone number:</translation>
    </message>
    <message>
        <source>&amp;Brugernavn:</source>
        <translation>&amp;User name:</translation>
    </message>
    <message>
        <source>&amp;Adgangskode:</source>
        <translation>Pass&amp;word:</translation>
    </message>
</context>
</TS>
