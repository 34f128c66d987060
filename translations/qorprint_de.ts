<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Platform</name>
    <message>
        <source>Custom size</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>PDF file</source>
        <translation>PDF-Datei</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>not reachable</source>
        <translation>nicht erreichbar</translation>
    </message>
    <message>
        <source>rejecting jobs</source>
        <translation>nimmt keine Aufträge an</translation>
    </message>
    <message>
        <source>printing</source>
        <translation>druckt</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>bereit</translation>
    </message>
    <message>
        <source>the print server does not answer</source>
        <translation>der Druckserver antwortet nicht</translation>
    </message>
    <message>
        <source>cannot connect to the print server %1</source>
        <translation>keine Verbindung zum Druckserver %1</translation>
    </message>
    <message>
        <source>the print server does not know it</source>
        <translation>der Druckserver kennt ihn nicht</translation>
    </message>
    <message>
        <source>its member &quot;%1&quot;: %2</source>
        <translation>sein Mitglied „%1“: %2</translation>
    </message>
    <message>
        <source>its printers have no paper in common</source>
        <translation>seine Drucker haben kein gemeinsames Papierformat</translation>
    </message>
    <message>
        <source>the state of job %1 cannot be learnt: %2</source>
        <translation>der Status des Auftrags %1 lässt sich nicht abfragen: %2</translation>
    </message>
    <message>
        <source>the print server aborted job %1</source>
        <translation>der Druckserver hat den Auftrag %1 wegen eines Fehlers abgebrochen</translation>
    </message>
    <message>
        <source>job %1 was cancelled</source>
        <translation>der Auftrag %1 wurde abgebrochen</translation>
    </message>
    <message>
        <source>job %1 stopped with errors</source>
        <translation>der Auftrag %1 wurde mit Fehlern angehalten</translation>
    </message>
    <message>
        <source>job %1 stopped with errors: the printer stopped</source>
        <translation>der Auftrag %1 wurde mit Fehlern angehalten: der Drucker hat angehalten</translation>
    </message>
    <message>
        <source>job %1 completed with errors</source>
        <translation>der Auftrag %1 wurde mit Fehlern abgeschlossen</translation>
    </message>
    <message>
        <source>job %1 could not be released: %2</source>
        <translation>der Auftrag %1 konnte nicht freigegeben werden: %2</translation>
    </message>
    <message>
        <source>job %1 could not be cancelled: %2</source>
        <translation>der Auftrag %1 konnte nicht abgebrochen werden: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: cannot be reached: %2</source>
        <translation>Drucker „%1“: nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: the job was refused: %2</source>
        <translation>Drucker „%1“: der Auftrag wurde abgelehnt: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: the document was refused: %2</source>
        <translation>Drucker „%1“: das Dokument wurde abgelehnt: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: the document could not be sent: %2</source>
        <translation>Drucker „%1“: das Dokument konnte nicht gesendet werden: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: the job failed: %2</source>
        <translation>Drucker „%1“: der Auftrag ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>cannot make a temporary file for the printer&apos;s driver description</source>
        <translation>für die Treiberbeschreibung des Druckers lässt sich keine temporäre Datei anlegen</translation>
    </message>
    <message>
        <source>printer &quot;%1&quot; cannot be reached: %2</source>
        <translation>Drucker „%1“ ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>printer &quot;%1&quot; cannot print text mode: it expects a page description, not ESC/P or plain text</source>
        <translation>Drucker „%1“ kann im Textmodus nicht drucken: er erwartet eine Seitenbeschreibung, kein ESC/P und keinen reinen Text</translation>
    </message>
    <message>
        <source>printer &quot;%1&quot; refused the job: %2</source>
        <translation>Drucker „%1“ hat den Auftrag abgelehnt: %2</translation>
    </message>
    <message>
        <source>printer &quot;%1&quot; refused the document: %2</source>
        <translation>Drucker „%1“ hat das Dokument abgelehnt: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a printer of the print server</source>
        <translation>„%1“ ist kein Drucker des Druckservers</translation>
    </message>
    <message>
        <source>Cannot compress a page of the print file</source>
        <translation>Eine Seite der Druckdatei lässt sich nicht komprimieren</translation>
    </message>
    <message>
        <source>Cannot write the print file %1: %2</source>
        <translation>Die Druckdatei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot embed the font &quot;%1&quot; in the print file</source>
        <translation>Die Schrift „%1“ lässt sich nicht in die Druckdatei einbetten</translation>
    </message>
    <message>
        <source>Cannot embed the font %1</source>
        <translation>Die Schrift %1 lässt sich nicht einbetten</translation>
    </message>
    <message>
        <source>Cannot create the print file in %1: %2</source>
        <translation>In %1 lässt sich keine Druckdatei anlegen: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The font &quot;%1&quot; of %2 points is too large to print at %3 dpi</source>
        <translation>Die Schrift „%1“ in %2 Punkt ist zu groß, um mit %3 dpi gedruckt zu werden</translation>
    </message>
    <message>
        <source>Cannot find the current folder: %1</source>
        <translation>Der aktuelle Ordner lässt sich nicht ermitteln: %1</translation>
    </message>
    <message>
        <source>Printer is not printing</source>
        <translation>Der Drucker druckt gerade nicht</translation>
    </message>
    <message>
        <source>Printer selected is not valid</source>
        <translation>Der gewählte Drucker ist ungültig</translation>
    </message>
    <message>
        <source>Printing in progress</source>
        <translation>Es wird bereits gedruckt</translation>
    </message>
    <message>
        <source>Graphics printing needs a QGuiApplication or QApplication object: create one in main before printing</source>
        <translation>Der Grafikdruck braucht ein QGuiApplication- oder QApplication-Objekt: erstellen Sie eines in main, bevor Sie drucken</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; cannot be reached: %2</source>
        <translation>Drucker „%1“ ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; takes raw data only and cannot print graphics</source>
        <translation>Drucker „%1“ nimmt nur Rohdaten an und kann keine Grafik drucken</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; is not accepting jobs</source>
        <translation>Drucker „%1“ nimmt keine Aufträge an</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; is not accepting jobs: %2</source>
        <translation>Drucker „%1“ nimmt keine Aufträge an: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; has no paper of %2 x %3 mm</source>
        <translation>Drucker „%1“ hat kein Papier von %2 x %3 mm</translation>
    </message>
    <message>
        <source>Cannot create the print file: %1</source>
        <translation>Die Druckdatei lässt sich nicht anlegen: %1</translation>
    </message>
    <message>
        <source>Cannot start the print job</source>
        <translation>Der Druckauftrag lässt sich nicht starten</translation>
    </message>
    <message>
        <source>Cannot write the print file %1: not all of it was written (%2)</source>
        <translation>Die Druckdatei %1 kann nicht geschrieben werden: sie wurde nicht vollständig geschrieben (%2)</translation>
    </message>
    <message>
        <source>the connection to the print server broke: %1</source>
        <translation>die Verbindung zum Druckserver ist abgebrochen: %1</translation>
    </message>
</context>
<context>
    <name>PrintJob</name>
    <message>
        <source>A print job is used only on the thread that made it (the thread of the Qt application object)</source>
        <translation>Ein Druckauftrag wird nur in dem Thread verwendet, der ihn erstellt hat (dem Thread des Qt-Anwendungsobjekts)</translation>
    </message>
    <message>
        <source>The print job has already ended</source>
        <translation>Der Druckauftrag ist bereits beendet</translation>
    </message>
    <message>
        <source>Printing was cancelled</source>
        <translation>Der Druck wurde abgebrochen</translation>
    </message>
    <message>
        <source>A print job runs on the thread of the Qt application object only: the engine shares its fonts, code pages and open documents with the rest of the program</source>
        <translation>Ein Druckauftrag läuft nur im Thread des Qt-Anwendungsobjekts: die Druckmaschine teilt ihre Schriften, Codepages und offenen Dokumente mit dem Rest des Programms</translation>
    </message>
    <message>
        <source>File mode writes a file, not to a printer: give the job a text file</source>
        <translation>Der Dateimodus schreibt eine Datei, nicht auf einen Drucker: geben Sie dem Auftrag eine Textdatei</translation>
    </message>
    <message>
        <source>The output mode %1 is not known</source>
        <translation>Der Ausgabemodus %1 ist unbekannt</translation>
    </message>
    <message>
        <source>The number of copies must be 1 or more</source>
        <translation>Die Anzahl der Exemplare muss 1 oder mehr sein</translation>
    </message>
    <message>
        <source>The page list &quot;%1&quot; names no page</source>
        <translation>Die Seitenliste „%1“ nennt keine Seite</translation>
    </message>
    <message>
        <source>Graphics printing needs a QGuiApplication or QApplication object: create one in main before printing</source>
        <translation>Der Grafikdruck braucht ein QGuiApplication- oder QApplication-Objekt: erstellen Sie eines in main, bevor Sie drucken</translation>
    </message>
    <message>
        <source>The print server cannot be reached: %1</source>
        <translation>Der Druckserver ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>There is no printer &quot;%1&quot;</source>
        <translation>Es gibt keinen Drucker „%1“</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is not accepting jobs</source>
        <translation>Der Drucker „%1“ nimmt keine Aufträge an</translation>
    </message>
    <message>
        <source>Cannot keep the document for its copies: %1</source>
        <translation>Das Dokument kann für seine Exemplare nicht aufbewahrt werden: %1</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot keep the document for its copies: %1</source>
        <translation>das Dokument kann für seine Exemplare nicht aufbewahrt werden: %1</translation>
    </message>
    <message>
        <source>cannot read the document back for its copies: %1</source>
        <translation>das Dokument kann für seine Exemplare nicht wieder gelesen werden: %1</translation>
    </message>
    <message>
        <source>cannot read the document back: %1</source>
        <translation>das Dokument kann nicht wieder gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source> (default)</source>
        <translation> (Standard)</translation>
    </message>
    <message>
        <source>Printer setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>Printer:</source>
        <translation>Drucker:</translation>
    </message>
</context>
<context>
    <name>QorConst</name>
    <message>
        <source>Nothing to print</source>
        <translation>Nichts zu drucken</translation>
    </message>
    <message>
        <source>Error connecting to printer</source>
        <translation>Fehler beim Verbinden mit dem Drucker</translation>
    </message>
    <message>
        <source>Error opening document print</source>
        <translation>Fehler beim Öffnen des Druckauftrags</translation>
    </message>
    <message>
        <source>Error opening document file</source>
        <translation>Fehler beim Öffnen der Dokumentdatei</translation>
    </message>
    <message>
        <source>Error printing document</source>
        <translation>Fehler beim Drucken des Dokuments</translation>
    </message>
    <message>
        <source>Error saving document</source>
        <translation>Fehler beim Speichern des Dokuments</translation>
    </message>
    <message>
        <source>Error closing document</source>
        <translation>Fehler beim Schließen des Dokuments</translation>
    </message>
    <message>
        <source>The file name has letters that code page %1 cannot hold. Please choose another name.</source>
        <translation>Der Dateiname enthält Buchstaben, die die Codepage %1 nicht darstellen kann. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>The margins (top %1 mm, bottom %2 mm, left %3 mm, right %4 mm) leave no room for a line of text on paper of %5 x %6 mm.</source>
        <translation>Die Ränder (oben %1 mm, unten %2 mm, links %3 mm, rechts %4 mm) lassen auf Papier von %5 x %6 mm keinen Platz für eine Textzeile.</translation>
    </message>
    <message>
        <source>Print setup</source>
        <translation>Druckeinrichtung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Print mode</source>
        <translation>Druckmodus</translation>
    </message>
    <message>
        <source>Print Range</source>
        <translation>Druckbereich</translation>
    </message>
    <message>
        <source>For example 1,3,5-12</source>
        <translation>z. B. 1,3,5-12</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Printer setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>Ränder</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>- # -</source>
        <translation>- # -</translation>
    </message>
    <message>
        <source>Text mode</source>
        <translation>Textmodus</translation>
    </message>
    <message>
        <source>Graphics mode</source>
        <translation>Grafikmodus</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>Zeilen: %1</translation>
    </message>
    <message>
        <source>%1 of %2 lines</source>
        <translation>Zeilen: %1 von %2</translation>
    </message>
    <message>
        <source>The document is being handed over to the printer. It can no longer be cancelled.</source>
        <translation>Das Dokument wird an den Drucker übergeben. Es kann nicht mehr abgebrochen werden.</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>von %1</translation>
    </message>
    <message>
        <source>more pages coming...</source>
        <translation>weitere Seiten folgen …</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation>Ganze Seite</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Seitenbreite</translation>
    </message>
    <message>
        <source>The document has no pages.</source>
        <translation>Das Dokument hat keine Seiten.</translation>
    </message>
    <message>
        <source>Page %1 cannot be shown.</source>
        <translation>Seite %1 kann nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>%1 copies cannot be printed: the number of copies must be from 0 to 65535.</source>
        <translation>%1 Kopien können nicht gedruckt werden: Die Anzahl der Kopien muss zwischen 0 und 65535 liegen.</translation>
    </message>
    <message>
        <source>%1 is a folder. Please choose a file name.</source>
        <translation>%1 ist ein Ordner. Bitte wählen Sie einen Dateinamen.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: %2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Increase %1</source>
        <translation>%1 erhöhen</translation>
    </message>
    <message>
        <source>Decrease %1</source>
        <translation>%1 verringern</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>Co&amp;mmon</source>
        <translation>A&amp;llgemein</translation>
    </message>
    <message>
        <source>Pa&amp;ge Setup</source>
        <translation>&amp;Seite</translation>
    </message>
    <message>
        <source>N&amp;umbering</source>
        <translation>N&amp;ummerierung</translation>
    </message>
    <message>
        <source>Te&amp;xt</source>
        <translation>Te&amp;xt</translation>
    </message>
    <message>
        <source>&amp;Text mode
G&amp;raphics mode
&amp;File</source>
        <translation>&amp;Textmodus
&amp;Grafikmodus
&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>All&amp;e</translation>
    </message>
    <message>
        <source>Num&amp;bers</source>
        <translation>Seite&amp;n</translation>
    </message>
    <message>
        <source>Co&amp;pies</source>
        <translation>&amp;Kopien</translation>
    </message>
    <message>
        <source>Pr&amp;inter</source>
        <translation>D&amp;rucker</translation>
    </message>
    <message>
        <source>Tit&amp;le</source>
        <translation>T&amp;itel</translation>
    </message>
    <message>
        <source>Paper &amp;size</source>
        <translation>&amp;Papierformat</translation>
    </message>
    <message>
        <source>Por&amp;trait
&amp;Landscape</source>
        <translation>&amp;Hochformat
&amp;Querformat</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>B&amp;reite</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>Höh&amp;e</translation>
    </message>
    <message>
        <source>To&amp;p</source>
        <translation>O&amp;ben</translation>
    </message>
    <message>
        <source>Le&amp;ft</source>
        <translation>L&amp;inks</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>Re&amp;chts</translation>
    </message>
    <message>
        <source>&amp;Bottom</source>
        <translation>Un&amp;ten</translation>
    </message>
    <message>
        <source>Without p&amp;ages (text and file mode only)</source>
        <translation>Ohne Seitenu&amp;mbruch (nur Text- und Dateimodus)</translation>
    </message>
    <message>
        <source>Num&amp;bering</source>
        <translation>&amp;Nummerierung</translation>
    </message>
    <message>
        <source>Number on &amp;first page</source>
        <translation>Nummer auf der &amp;ersten Seite</translation>
    </message>
    <message>
        <source>Number of f&amp;irst page</source>
        <translation>Nummer &amp;der ersten Seite</translation>
    </message>
    <message>
        <source>Fo&amp;rmat</source>
        <translation>&amp;Format</translation>
    </message>
    <message>
        <source>Font (gra&amp;phics mode)</source>
        <translation>S&amp;chrift (Grafikmodus)</translation>
    </message>
    <message>
        <source>&amp;Default
No&amp;rmal
&amp;Elite
&amp;Condensed
Condensed eli&amp;te</source>
        <translation>S&amp;tandard
&amp;Normal
&amp;Elite
Sch&amp;mal
Schmal El&amp;ite</translation>
    </message>
    <message>
        <source>Tit&amp;le font</source>
        <translation>Titelsch&amp;rift</translation>
    </message>
    <message>
        <source>Text &amp;font</source>
        <translation>Textsc&amp;hrift</translation>
    </message>
    <message>
        <source>&amp;Interval</source>
        <translation>&amp;Zeilenabstand</translation>
    </message>
    <message>
        <source>Choose the file</source>
        <translation>Datei wählen</translation>
    </message>
    <message>
        <source>Vertical position</source>
        <translation>Vertikale Position</translation>
    </message>
    <message>
        <source>Horizontal position</source>
        <translation>Horizontale Position</translation>
    </message>
</context>
<context>
    <name>TDBNavigator</name>
    <message>
        <source>First record</source>
        <translation>Erster Datensatz</translation>
    </message>
    <message>
        <source>Prior record</source>
        <translation>Vorheriger Datensatz</translation>
    </message>
    <message>
        <source>Next record</source>
        <translation>Nächster Datensatz</translation>
    </message>
    <message>
        <source>Last record</source>
        <translation>Letzter Datensatz</translation>
    </message>
    <message>
        <source>Insert record</source>
        <translation>Datensatz einfügen</translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>Datensatz löschen</translation>
    </message>
    <message>
        <source>Edit record</source>
        <translation>Datensatz bearbeiten</translation>
    </message>
    <message>
        <source>Post edit</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Cancel edit</source>
        <translation>Änderungen verwerfen</translation>
    </message>
    <message>
        <source>Refresh data</source>
        <translation>Daten aktualisieren</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Datensatz löschen?</translation>
    </message>
    <message>
        <source>Record navigator</source>
        <translation>Datensatznavigator</translation>
    </message>
    <message>
        <source>Delete the record %1?</source>
        <translation>Den Datensatz %1 löschen?</translation>
    </message>
</context>
<context>
    <name>TDialPrint</name>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>StrikeOut</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TFontChooser</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsie</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>&amp;Colour:</source>
        <translation>&amp;Farbe:</translation>
    </message>
</context>
</TS>
