<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>TForm1</name>
    <message>
        <source>TQorPrinter
and auxiliary components. </source>
        <translation>TQorPrinter
и другие компоненты. </translation>
    </message>
    <message>
        <source>Printing in the text and graphics mode, 
output to the file, page setup, numbering, 
fonts choice, including text mode, line 
spacing and etc. </source>
        <translation>Печать в текстовом и графическом 
режимах, вывод в файл, поля, 
нумерация, выбор шрифтов (и для 
текстового режима), интервал и т. д. </translation>
    </message>
    <message>
        <source>Further versions and downloads of the library: www.example.org</source>
        <translation>Новые версии и загрузка библиотеки: www.example.org</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>Почта</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>Сайт</translation>
    </message>
    <message>
        <source>Print it your way,</source>
        <translation>Печатайте по-своему,</translation>
    </message>
    <message>
        <source>from dot matrix to paperless.</source>
        <translation>от матричного до безбумажного.</translation>
    </message>
    <message>
        <source>Print Grid</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The job &quot;%1&quot; on printer &quot;%2&quot; did not print.</source>
        <translation>Задание &quot;%1&quot; на принтере &quot;%2&quot; не было напечатано.</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Люди</translation>
    </message>
</context>
</TS>
