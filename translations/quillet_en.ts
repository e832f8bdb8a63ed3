<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="nl">
<context>
    <name>TForm1</name>
    <message>
        <source>Toestel IP:</source>
        <translation>Phone IP:</translation>
    </message>
    <message>
        <source>Bestand:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>IP-adres van het Toestel  (bv: 10..0.2.173)</source>
        <translation>IP address of the telephone (e.g. 10.0.2.173)</translation>
    </message>
    <message>
        <source>Haal op van toestel</source>
        <translation>Fetch from phone</translation>
    </message>
    <message>
        <source>Schrijf naar toestel</source>
        <translation>Write to phone</translation>
    </message>
    <message>
        <source>Toestel IP</source>
        <translation>Phone IP</translation>
    </message>
    <message>
        <source>Bestand</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Laad uit bestand</source>
        <translation>Load from file</translation>
    </message>
    <message>
        <source>Schrijf naar bestand</source>
        <translation>Write to file</translation>
    </message>
    <message>
        <source>&amp;Meer</source>
        <translation>&amp;More</translation>
    </message>
    <message>
        <source>Meer</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Telefoonboek</source>
        <translation>Phonebook</translation>
    </message>
    <message>
        <source>Logboek</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Quillet - beheer van het telefoonboek</source>
        <translation>Quillet - phonebook management</translation>
    </message>
    <message>
        <source>:/quillet/logo</source>
        <extracomment>The logo picture, whose tag line is in the window&apos;s language.</extracomment>
        <translation>:/quillet/logo-en</translation>
    </message>
    <message>
        <source>Contacten</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>Vorige inhoud van toestellen</source>
        <translation>Earlier contents of telephones</translation>
    </message>
    <message>
        <source>Rij Invoegen</source>
        <translation>Insert Row</translation>
    </message>
    <message>
        <source>Rij Kopiëren</source>
        <translation>Copy Row</translation>
    </message>
    <message>
        <source>Rij Plakken</source>
        <translation>Paste Row</translation>
    </message>
    <message>
        <source>Rij Verwijderen</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>Lege rijen opschonen</source>
        <translation>Remove empty rows</translation>
    </message>
    <message>
        <source>Sorteren</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Vorige inhoud van het toestel bewaard in %1</source>
        <translation>Earlier contents of the telephone kept in %1</translation>
    </message>
    <message>
        <source>FOUT: de vorige inhoud van het toestel kan niet worden bewaard, dus is er niets verzonden: </source>
        <translation>ERROR: the earlier contents of the telephone cannot be kept, so nothing was sent: </translation>
    </message>
    <message>
        <source>In de map met vorige inhoud van toestellen wordt niet geschreven. Kies een andere map.</source>
        <translation>Nothing is written into the folder of earlier telephone contents. Choose another folder.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; kan niet worden geladen: er staat een NUL-byte in (regel %2), wat geen telefoonboekbestand bevat; er is niets geladen</source>
        <translation>Cannot load &quot;%1&quot;: it holds a NUL byte (line %2), which no phonebook file holds; nothing was loaded</translation>
    </message>
    <message>
        <source>%1 is UTF-16: de tekst is omgezet naar de tekenset van het toestel</source>
        <translation>%1 is UTF-16: its text was put into the telephone&apos;s character set</translation>
    </message>
    <message>
        <source>%1: %2 bytes zijn geen UTF-8 en zijn nu &quot;?&quot;</source>
        <translation>%1: %2 bytes are not UTF-8 and are now &quot;?&quot;</translation>
    </message>
    <message>
        <source>Telefoonboeken en contacten</source>
        <translation>Phonebooks and contacts</translation>
    </message>
</context>
<context>
    <name>quillet::AddressBookDialog</name>
    <message>
        <source>Het adresboek aanvaardt de gebruikersnaam en het wachtwoord niet, of vraagt erom.</source>
        <translation>The address book does not accept the user name and password, or asks for them.</translation>
    </message>
    <message>
        <source>Het certificaat van het adresboek kon niet worden gecontroleerd; er is niets gelezen.</source>
        <translation>The address book&apos;s certificate could not be verified; nothing was read.</translation>
    </message>
    <message>
        <source>Het adresboek is niet bereikbaar. Controleer het adres en het netwerk.</source>
        <translation>The address book cannot be reached. Check the address and the network.</translation>
    </message>
    <message>
        <source>Importeren uit adresboek</source>
        <translation>Import from address book</translation>
    </message>
    <message>
        <source>Adres van het adresboek</source>
        <translation>Address of the address book</translation>
    </message>
    <message>
        <source>https://server/adresboek/ of ldap://server/ou=...</source>
        <translation>https://server/addressbook/ or ldap://server/ou=...</translation>
    </message>
    <message>
        <source>Gebruikersnaam</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Wachtwoord</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Wachtwoord &amp;onthouden</source>
        <translation>&amp;Remember password</translation>
    </message>
    <message>
        <source>Categorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>&amp;Importeren</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>&amp;Adres:</source>
        <translation>&amp;Address:</translation>
    </message>
    <message>
        <source>&amp;Gebruiker:</source>
        <translation>&amp;User:</translation>
    </message>
    <message>
        <source>&amp;Wachtwoord:</source>
        <translation>&amp;Password:</translation>
    </message>
    <message>
        <source>&amp;Categorie:</source>
        <translation>&amp;Category:</translation>
    </message>
    <message>
        <source>Geen adres van een adresboek: %1</source>
        <translation>Not an address-book address: %1</translation>
    </message>
    <message>
        <source>Bezig met lezen van het adresboek...</source>
        <translation>Reading the address book...</translation>
    </message>
    <message>
        <source>Geïmporteerd: zie het logboek.</source>
        <translation>Imported: see the log.</translation>
    </message>
    <message>
        <source>Het adresboek gaf %1 vermeldingen, de vorige keer %2: minder dan de helft. Toch gebruiken?</source>
        <translation>The address book gave %1 entries, %2 last time: fewer than half. Use it anyway?</translation>
    </message>
    <message>
        <source>Niet gebruikt: het telefoonboek is niet gewijzigd.</source>
        <translation>Not used: the phonebook is unchanged.</translation>
    </message>
    <message>
        <source>Het adresboek gaf geen vermeldingen; het telefoonboek is niet gewijzigd.</source>
        <translation>The address book gave no entries; the phonebook is unchanged.</translation>
    </message>
    <message>
        <source>Importeren uit het adresboek is mislukt: %1</source>
        <translation>Importing from the address book failed: %1</translation>
    </message>
    <message>
        <source>CA-bestand</source>
        <translation>CA file</translation>
    </message>
    <message>
        <source>alleen voor een eigen CA, bv. bedrijf-ca.pem</source>
        <translation>only for a CA of your own, e.g. company-ca.pem</translation>
    </message>
    <message>
        <source>CA-bestand kiezen</source>
        <translation>Choose CA file</translation>
    </message>
    <message>
        <source>CA-&amp;bestand:</source>
        <translation>CA &amp;file:</translation>
    </message>
    <message>
        <source>Certificaten</source>
        <translation>Certificates</translation>
    </message>
    <message>
        <source>Alle bestanden</source>
        <translation>All files</translation>
    </message>
</context>
<context>
    <name>quillet::Dialogs</name>
    <message>
        <source>Fout</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Waarschuwing</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Vraag</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Informatie</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Opslaan...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>Niet opslaan</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quillet::GridFind</name>
    <message>
        <source>Zoeken</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Zoek naar:</source>
        <translation>Find what:</translation>
    </message>
    <message>
        <source>Niet gevonden: &quot;%1&quot;</source>
        <translation>Not found: &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>quillet::HistoryDialog</name>
    <message>
        <source>Vorige inhoud</source>
        <translation>Earlier contents</translation>
    </message>
    <message>
        <source>Toestellen met vorige inhoud</source>
        <translation>Telephones with earlier contents</translation>
    </message>
    <message>
        <source>T&amp;oestellen:</source>
        <translation>Tele&amp;phones:</translation>
    </message>
    <message>
        <source>Adres van het toestel</source>
        <translation>Address of the telephone</translation>
    </message>
    <message>
        <source>&amp;Adres:</source>
        <translation>&amp;Address:</translation>
    </message>
    <message>
        <source>Versies</source>
        <translation>Versions</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Datum en tijd</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Vermeldingen</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>&amp;Versies (nieuwste eerst):</source>
        <translation>&amp;Versions (newest first):</translation>
    </message>
    <message>
        <source>Verschi&amp;llen</source>
        <translation>&amp;Differences</translation>
    </message>
    <message>
        <source>&amp;Laden</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>&amp;Terugzetten naar toestel</source>
        <translation>&amp;Restore to telephone</translation>
    </message>
    <message>
        <source>Verschillen</source>
        <translation>Differences</translation>
    </message>
    <message>
        <source>Vermelding</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>Voor (versie)</source>
        <translation>Before (version)</translation>
    </message>
    <message>
        <source>Na (toestel nu)</source>
        <translation>After (telephone now)</translation>
    </message>
    <message>
        <source>Er is nog geen vorige inhoud bewaard.</source>
        <translation>No earlier contents have been kept yet.</translation>
    </message>
    <message>
        <source>onleesbaar</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>Het toestel kon niet worden gelezen; zie het logboek.</source>
        <translation>The telephone could not be read; see the log.</translation>
    </message>
    <message>
        <source>Versie %1 is gelijk aan wat het toestel nu heeft.</source>
        <translation>Version %1 equals what the telephone holds now.</translation>
    </message>
    <message>
        <source>1 vermelding verschilt van versie %1.</source>
        <translation>1 entry differs from version %1.</translation>
    </message>
    <message>
        <source>%1 vermeldingen verschillen van versie %2.</source>
        <translation>%1 entries differ from version %2.</translation>
    </message>
    <message>
        <source>Versie %1 van %2 (%3) geladen</source>
        <translation>Version %1 of %2 (%3) loaded</translation>
    </message>
    <message>
        <source>Versie %1 (%2, %3 vermeldingen) terugzetten naar %4? Wat het toestel nu heeft wordt eerst bewaard.</source>
        <translation>Restore version %1 (%2, %3 entries) to %4? What the telephone holds now is kept first.</translation>
    </message>
    <message>
        <source>Versie %1 is teruggezet.</source>
        <translation>Version %1 has been restored.</translation>
    </message>
    <message>
        <source>Terugzetten is mislukt; zie het logboek.</source>
        <translation>Restoring failed; see the log.</translation>
    </message>
    <message>
        <source>Het venster toont nu deze inhoud.</source>
        <translation>The window now shows these contents.</translation>
    </message>
    <message>
        <source>Het venster is niet gewijzigd.</source>
        <translation>The window has not been changed.</translation>
    </message>
</context>
<context>
    <name>quillet::MoreMenu</name>
    <message>
        <source>&amp;Taal</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Taal: %1 (vanaf de volgende start)</source>
        <translation>Language: %1 (from the next start)</translation>
    </message>
    <message>
        <source>Schrijf naar meerdere toestellen...</source>
        <translation>Write to several telephones...</translation>
    </message>
    <message>
        <source>Importeren uit adresboek...</source>
        <translation>Import from address book...</translation>
    </message>
    <message>
        <source>Vorige inhoud...</source>
        <translation>Earlier contents...</translation>
    </message>
    <message>
        <source>&amp;Nummers...</source>
        <translation>&amp;Numbers...</translation>
    </message>
    <message>
        <source>Nummers &amp;herschrijven</source>
        <translation>&amp;Rewrite numbers</translation>
    </message>
    <message>
        <source>Taal: %1</source>
        <translation>Language: %1</translation>
    </message>
</context>
<context>
    <name>quillet::MultiWriteDialog</name>
    <message>
        <source>wachten</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>bezig</source>
        <translation>busy</translation>
    </message>
    <message>
        <source>geschreven</source>
        <translation>written</translation>
    </message>
    <message>
        <source>ongewijzigd</source>
        <translation>unchanged</translation>
    </message>
    <message>
        <source>mislukt</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>Schrijf naar meerdere toestellen</source>
        <translation>Write to several telephones</translation>
    </message>
    <message>
        <source>Toestellen</source>
        <translation>Telephones</translation>
    </message>
    <message>
        <source>Eén toestel per regel, bv. 10.0.0.5</source>
        <translation>One telephone a line, e.g. 10.0.0.5</translation>
    </message>
    <message>
        <source>&amp;Toestellen (één per regel):</source>
        <translation>&amp;Telephones (one a line):</translation>
    </message>
    <message>
        <source>&amp;Recente adressen toevoegen</source>
        <translation>Add &amp;recent addresses</translation>
    </message>
    <message>
        <source>Uit &amp;bestand toevoegen...</source>
        <translation>Add from &amp;file...</translation>
    </message>
    <message>
        <source>Netwerk</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>10.0.0.0/24 of 10.0.0.10-10.0.0.60</source>
        <translation>10.0.0.0/24 or 10.0.0.10-10.0.0.60</translation>
    </message>
    <message>
        <source>Poort</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>&amp;Zoeken op het netwerk...</source>
        <translation>&amp;Search the network...</translation>
    </message>
    <message>
        <source>Alleen &amp;gewijzigde</source>
        <translation>&amp;Only changed</translation>
    </message>
    <message>
        <source>Tegelijk</source>
        <translation>At once</translation>
    </message>
    <message>
        <source>&amp;Schrijven</source>
        <translation>&amp;Write</translation>
    </message>
    <message>
        <source>S&amp;toppen</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>Voortgang</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Toestellen en hun toestand</source>
        <translation>Telephones and their state</translation>
    </message>
    <message>
        <source>Toestel</source>
        <translation>Telephone</translation>
    </message>
    <message>
        <source>Toestand</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Melding</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;Netwerk:</source>
        <translation>&amp;Network:</translation>
    </message>
    <message>
        <source>&amp;Poort:</source>
        <translation>P&amp;ort:</translation>
    </message>
    <message>
        <source>T&amp;egelijk:</source>
        <translation>&amp;At once:</translation>
    </message>
    <message>
        <source>Toestellen uit bestand</source>
        <translation>Telephones from a file</translation>
    </message>
    <message>
        <source>Lijst van toestellen</source>
        <translation>List of telephones</translation>
    </message>
    <message>
        <source>Alle bestanden</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Netwerk %1: %2</source>
        <translation>Network %1: %2</translation>
    </message>
    <message>
        <source>Zoeken op %1...</source>
        <translation>Searching %1...</translation>
    </message>
    <message>
        <source>1 toestel gevonden tussen %1 adressen</source>
        <translation>1 telephone found among %1 addresses</translation>
    </message>
    <message>
        <source>%1 toestellen gevonden tussen %2 adressen</source>
        <translation>%1 telephones found among %2 addresses</translation>
    </message>
    <message>
        <source>Er staan geen toestellen in de lijst.</source>
        <translation>The list holds no telephones.</translation>
    </message>
    <message>
        <source>Regel %1 is geen adres van een toestel: %2</source>
        <translation>Line %1 is not the address of a telephone: %2</translation>
    </message>
    <message>
        <source>en %1 andere</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>Het telefoonboek is leeg. Alle vermeldingen op 1 toestel worden gewist (%1). Toch schrijven?</source>
        <translation>The phonebook is empty. Every entry on 1 telephone will be erased (%1). Write anyway?</translation>
    </message>
    <message>
        <source>Het telefoonboek is leeg. Alle vermeldingen op %1 toestellen worden gewist (%2). Toch schrijven?</source>
        <translation>The phonebook is empty. Every entry on %1 telephones will be erased (%2). Write anyway?</translation>
    </message>
    <message>
        <source> (en %1 andere)</source>
        <translation> (and %1 more)</translation>
    </message>
    <message>
        <source>%1 van %2 toestellen geschreven, %3 ongewijzigd, %4 mislukt</source>
        <translation>%1 of %2 telephones written, %3 unchanged, %4 failed</translation>
    </message>
    <message>
        <source>, %1 niet gestart</source>
        <translation>, %1 not started</translation>
    </message>
    <message>
        <source>Schrijf naar meerdere toestellen: %1</source>
        <translation>Write to several telephones: %1</translation>
    </message>
    <message>
        <source>Stoppen: de toestellen die bezig zijn maken het af...</source>
        <translation>Stopping: the telephones being written finish first...</translation>
    </message>
    <message>
        <source>Bezig met schrijven...</source>
        <translation>Writing...</translation>
    </message>
    <message>
        <source>%1 toestellen worden overschreven. Doorgaan?</source>
        <translation>%1 telephones will be overwritten. Continue?</translation>
    </message>
    <message>
        <source>Alleen &amp;mislukte tonen</source>
        <translation>Show only &amp;failed</translation>
    </message>
    <message>
        <source>; mislukt: %1</source>
        <translation>; failed: %1</translation>
    </message>
</context>
<context>
    <name>quillet::SignInDialog</name>
    <message>
        <source>Wachtwoord onthouden</source>
        <translation>Remember password</translation>
    </message>
    <message>
        <source>Aanmelden bij toestel</source>
        <translation>Sign in to telephone</translation>
    </message>
    <message>
        <source>Het toestel &lt;b&gt;%1&lt;/b&gt; heeft het wachtwoord niet aanvaard.&lt;br&gt;Geef de gebruikersnaam en het wachtwoord opnieuw.</source>
        <translation>The telephone &lt;b&gt;%1&lt;/b&gt; did not accept the password.&lt;br&gt;Enter the user name and password again.</translation>
    </message>
    <message>
        <source>Het toestel &lt;b&gt;%1&lt;/b&gt; vraagt een gebruikersnaam en wachtwoord.</source>
        <translation>The telephone &lt;b&gt;%1&lt;/b&gt; asks for a user name and password.</translation>
    </message>
    <message>
        <source>Gebruikersnaam</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Wachtwoord</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Er is geen sleutelbos (zoals GNOME-sleutelbos of KWallet) bereikbaar: het wachtwoord kan niet veilig bewaard worden. Quillet onthoudt het tot het venster sluit.</source>
        <translation>No keyring (such as GNOME Keyring or KWallet) can be reached: the password cannot be kept safely. Quillet remembers it until the window closes.</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quillet::WindowTexts</name>
    <message>
        <source>nummer zonder naam</source>
        <translation>number without a name</translation>
    </message>
    <message>
        <source>&quot;;&quot; in de naam</source>
        <translation>&quot;;&quot; in the name</translation>
    </message>
    <message>
        <source>te lang (%1 tekens, het toestel bewaart er %2)</source>
        <translation>too long (%1 characters, the telephone keeps %2)</translation>
    </message>
    <message>
        <source>gegevens die het venster niet toont</source>
        <translation>data the window does not show</translation>
    </message>
    <message>
        <source>Nummer zonder naam: het toestel laat deze regel leeg</source>
        <translation>Number without a name: the telephone leaves this entry empty</translation>
    </message>
    <message>
        <source>Naam bevat &quot;;&quot;: het toestel knipt de naam daar af</source>
        <translation>Name holds &quot;;&quot;: the telephone cuts the name there</translation>
    </message>
    <message>
        <source>Regel is %1 tekens, het toestel bewaart er %2</source>
        <translation>Entry is %1 characters, the telephone keeps %2</translation>
    </message>
    <message>
        <source>Regel 100 bevat gegevens die het venster niet toont</source>
        <translation>Entry 100 holds data the window does not show</translation>
    </message>
    <message>
        <source>Zelfde naam en nummer als regel %1</source>
        <translation>Same name and number as entry %1</translation>
    </message>
    <message>
        <source>Nummer bevat tekens die een toestel niet kan kiezen</source>
        <translation>Number holds characters a telephone cannot dial</translation>
    </message>
    <message>
        <source>regel %1: %2</source>
        <translation>entry %1: %2</translation>
    </message>
    <message>
        <source>1 regel verliest gegevens op het toestel (%1). Toch schrijven?</source>
        <translation>1 entry loses data on the telephone (%1). Write anyway?</translation>
    </message>
    <message>
        <source>%1 regels verliezen gegevens op het toestel (%2). Toch schrijven?</source>
        <translation>%1 entries lose data on the telephone (%2). Write anyway?</translation>
    </message>
    <message>
        <source>Het telefoonboek is leeg. Alle %1 vermeldingen op het toestel worden gewist. Toch schrijven?</source>
        <translation>The phonebook is empty. All %1 entries on the telephone will be erased. Write anyway?</translation>
    </message>
    <message>
        <source>De wijzigingen zijn niet opgeslagen.</source>
        <translation>The changes have not been saved.</translation>
    </message>
    <message>
        <source>Naam</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>niets</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>Gesprekken van dit nummer komen binnen als %1: de naam verschijnt dan niet</source>
        <translation>Calls from this number arrive as %1: its name will not show</translation>
    </message>
    <message>
        <source>Nummer is niet geldig in zijn land</source>
        <translation>The number is not valid in its country</translation>
    </message>
</context>
<context>
    <name>quillet::NumberSettings</name>
    <message>
        <source>Nummerprofiel niet te gebruiken: %1</source>
        <translation>Number profile cannot be used: %1</translation>
    </message>
    <message>
        <source>Geen nummerprofiel: kies eerst een land in Meer, Nummers...</source>
        <translation>No number profile: first choose a country in More, Numbers...</translation>
    </message>
    <message>
        <source>%1 nummer(s) herschreven; %2 met toestelnummer, %3 niet herkend</source>
        <translation>%1 number(s) rewritten; %2 with an extension, %3 not recognised</translation>
    </message>
</context>
<context>
    <name>quillet::NumbersDialog</name>
    <message>
        <source>Nummers</source>
        <translation>Numbers</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Land van het kantoor</source>
        <translation>Country of the office</translation>
    </message>
    <message>
        <source>Vorm van de nummers</source>
        <translation>Form of the numbers</translation>
    </message>
    <message>
        <source>Nationaal (0205550101, 0049301234567)</source>
        <translation>National (0205550101, 0049301234567)</translation>
    </message>
    <message>
        <source>Internationaal (+31205550101)</source>
        <translation>International (+31205550101)</translation>
    </message>
    <message>
        <source>Buitenlijn</source>
        <translation>Outside line</translation>
    </message>
    <message>
        <source>geen, of bv. 0 of 9</source>
        <translation>none, or e.g. 0 or 9</translation>
    </message>
    <message>
        <source>Schrijf de nummers zoals het toestel ze kiest en zoals een binnenkomend gesprek ze toont, zodat de naam verschijnt.</source>
        <translation>Write the numbers as the telephone dials them and as an incoming call shows them, so that the name appears.</translation>
    </message>
    <message>
        <source>&amp;Land:</source>
        <translation>&amp;Country:</translation>
    </message>
    <message>
        <source>&amp;Vorm:</source>
        <translation>&amp;Form:</translation>
    </message>
    <message>
        <source>&amp;Buitenlijn:</source>
        <translation>&amp;Outside line:</translation>
    </message>
    <message>
        <source>Voorbeeld:</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>(geen: nummers blijven zoals ze zijn)</source>
        <translation>(none: numbers stay as they are)</translation>
    </message>
    <message>
        <source>nl</source>
        <extracomment>The language of this translation (ISO 639), in which the countries are named.</extracomment>
        <translation>en</translation>
    </message>
    <message>
        <source>internationaal</source>
        <translation>international</translation>
    </message>
    <message>
        <source>nationaal</source>
        <translation>national</translation>
    </message>
    <message>
        <source>Nummerprofiel: geen</source>
        <translation>Number profile: none</translation>
    </message>
    <message>
        <source>Nummerprofiel: %1, %2</source>
        <translation>Number profile: %1, %2</translation>
    </message>
    <message>
        <source>Nummerprofiel: %1, %2, buitenlijn %3</source>
        <translation>Number profile: %1, %2, outside line %3</translation>
    </message>
</context>
<context>
    <name>quillet::TransferWords</name>
    <message>
        <source>1 vermelding gelezen van %1</source>
        <translation>1 entry read from %1</translation>
    </message>
    <message>
        <source>%1 vermeldingen gelezen van %2</source>
        <translation>%1 entries read from %2</translation>
    </message>
    <message>
        <source>1 vermelding geschreven naar %1</source>
        <translation>1 entry written to %1</translation>
    </message>
    <message>
        <source>%1 vermeldingen geschreven naar %2</source>
        <translation>%1 entries written to %2</translation>
    </message>
    <message>
        <source>Het adres %1 is niet bruikbaar: %2; er is niets verstuurd.</source>
        <translation>The address %1 cannot be used: %2; nothing was sent.</translation>
    </message>
    <message>
        <source>Het toestel %1 is niet gevonden: de naam is onbekend.</source>
        <translation>The telephone at %1 could not be found: its host name is not known.</translation>
    </message>
    <message>
        <source>Het toestel op %1 is niet bereikbaar.</source>
        <translation>The telephone at %1 refused the connection or is out of reach.</translation>
    </message>
    <message>
        <source>Het toestel op %1 antwoordde niet op tijd.</source>
        <translation>The telephone at %1 did not answer in time.</translation>
    </message>
    <message>
        <source>Afgebroken.</source>
        <translation>The request was stopped.</translation>
    </message>
    <message>
        <source>Het toestel op %1 sloot de verbinding zonder antwoord.</source>
        <translation>The telephone at %1 closed the connection without an answer.</translation>
    </message>
    <message>
        <source>Het toestel op %1 brak de verbinding af voor het antwoord compleet was.</source>
        <translation>The telephone at %1 broke off the connection before the answer was complete.</translation>
    </message>
    <message>
        <source>Het toestel op %1 antwoordde niet in HTTP.</source>
        <translation>The telephone at %1 did not answer in HTTP.</translation>
    </message>
    <message>
        <source>Het toestel op %1 stuurde een antwoord groter dan een telefoonboek kan zijn.</source>
        <translation>The telephone at %1 sent an answer larger than a directory page can be.</translation>
    </message>
    <message>
        <source>Het toestel op %1 stuurde een leeg antwoord.</source>
        <translation>The telephone at %1 sent an empty answer.</translation>
    </message>
    <message>
        <source>Het toestel op %1 heeft het telefoonboek niet bewaard (HTTP %2).</source>
        <translation>The telephone at %1 did not store the directory (HTTP %2).</translation>
    </message>
    <message>
        <source>Het toestel op %1 antwoordde HTTP %2 in plaats van het telefoonboek.</source>
        <translation>The telephone at %1 answered HTTP %2 instead of its directory page.</translation>
    </message>
    <message>
        <source>%1 is geen toestel (geen telefoonboek gevonden)</source>
        <translation>The telephone at %1 sent no directory page that can be used</translation>
    </message>
    <message>
        <source>Het toestel op %1 kon niet gevraagd worden: %2</source>
        <translation>The telephone at %1 could not be asked: %2</translation>
    </message>
</context>
<context>
    <name>quillet::ImportWords</name>
    <message>
        <source>nl</source>
        <extracomment>The code of the window&apos;s language, which sets the words imports add to entry names.</extracomment>
        <translation>en</translation>
    </message>
    <message>
        <source>1 nummer</source>
        <translation>1 number</translation>
    </message>
    <message>
        <source>%1 nummers</source>
        <translation>%1 numbers</translation>
    </message>
    <message>
        <source>1 contact</source>
        <translation>1 contact</translation>
    </message>
    <message>
        <source>%1 contacten</source>
        <translation>%1 contacts</translation>
    </message>
    <message>
        <source>%1 uit %2 ingelezen uit %3; %4 zonder nummer overgeslagen, %5 dubbel, %6 weggelaten (vol)</source>
        <translation>%1 from %2 read from %3; %4 without a number skipped, %5 duplicates, %6 left out (full)</translation>
    </message>
    <message>
        <source>Niets ingelezen uit %1: geen contact met een telefoonnummer; het telefoonboek blijft zoals het was</source>
        <translation>Nothing imported from %1: it holds no contact with a telephone number; the directory is left as it was</translation>
    </message>
    <message>
        <source>Niets ingelezen uit %1: de eerste regel noemt geen kolom met telefoonnummers; het telefoonboek blijft zoals het was</source>
        <translation>Nothing imported from %1: its first line names no column of telephone numbers; the directory is left as it was</translation>
    </message>
    <message>
        <source>1 nummer niet herkend</source>
        <translation>1 number not recognised</translation>
    </message>
    <message>
        <source>%1 nummers niet herkend</source>
        <translation>%1 numbers not recognised</translation>
    </message>
    <message>
        <source>; %1 met toestelnummer, %2</source>
        <translation>; %1 with an extension, %2</translation>
    </message>
    <message>
        <source>1 contact geschreven naar %1</source>
        <translation>1 contact written to %1</translation>
    </message>
    <message>
        <source>%1 contacten geschreven naar %2</source>
        <translation>%1 contacts written to %2</translation>
    </message>
    <message>
        <source>%1 is UTF-8: de tekst is omgezet naar de tekenset van het toestel</source>
        <translation>%1 is UTF-8: the text was converted to the telephone&apos;s character set</translation>
    </message>
</context>
</TS>
