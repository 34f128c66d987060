<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TForm1</name>
    <message>
        <source>TQorPrinter
and auxiliary components. </source>
        <translation>TQorPrinter
und Hilfskomponenten. </translation>
    </message>
    <message>
        <source>Printing in the text and graphics mode, 
output to the file, page setup, numbering, 
fonts choice, including text mode, line 
spacing and etc. </source>
        <translation>Druck im Text- und Grafikmodus, 
Ausgabe in eine Datei, Seitenformat, 
Nummerierung, Schriftwahl auch für den 
Textmodus, Zeilenabstand usw. </translation>
    </message>
    <message>
        <source>Further versions and downloads of the library: www.example.org</source>
        <translation>Neue Versionen und Downloads der Bibliothek: www.example.org</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>Print it your way,</source>
        <translation>Drucken, wie Sie wollen,</translation>
    </message>
    <message>
        <source>from dot matrix to paperless.</source>
        <translation>vom Nadeldrucker bis papierlos.</translation>
    </message>
    <message>
        <source>Print Grid</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The job &quot;%1&quot; on printer &quot;%2&quot; did not print.</source>
        <translation>Der Auftrag &quot;%1&quot; auf dem Drucker &quot;%2&quot; wurde nicht gedruckt.</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Personen</translation>
    </message>
</context>
</TS>
