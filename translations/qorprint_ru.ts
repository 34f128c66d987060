<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Platform</name>
    <message>
        <source>Custom size</source>
        <translation>Произвольный размер</translation>
    </message>
    <message>
        <source>PDF file</source>
        <translation>PDF-файл</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>не найден</translation>
    </message>
    <message>
        <source>not reachable</source>
        <translation>недоступен</translation>
    </message>
    <message>
        <source>rejecting jobs</source>
        <translation>не принимает задания</translation>
    </message>
    <message>
        <source>printing</source>
        <translation>печатает</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>приостановлен</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>готов</translation>
    </message>
    <message>
        <source>the print server does not answer</source>
        <translation>сервер печати не отвечает</translation>
    </message>
    <message>
        <source>cannot connect to the print server %1</source>
        <translation>не удаётся подключиться к серверу печати %1</translation>
    </message>
    <message>
        <source>the print server does not know it</source>
        <translation>сервер печати о нём не знает</translation>
    </message>
    <message>
        <source>its member &quot;%1&quot;: %2</source>
        <translation>участник класса «%1»: %2</translation>
    </message>
    <message>
        <source>its printers have no paper in common</source>
        <translation>у его принтеров нет общего формата бумаги</translation>
    </message>
    <message>
        <source>the state of job %1 cannot be learnt: %2</source>
        <translation>не удаётся узнать состояние задания %1: %2</translation>
    </message>
    <message>
        <source>the print server aborted job %1</source>
        <translation>сервер печати прервал задание %1</translation>
    </message>
    <message>
        <source>job %1 was cancelled</source>
        <translation>задание %1 отменено</translation>
    </message>
    <message>
        <source>job %1 stopped with errors</source>
        <translation>задание %1 остановлено из-за ошибок</translation>
    </message>
    <message>
        <source>job %1 stopped with errors: the printer stopped</source>
        <translation>задание %1 остановлено из-за ошибок: принтер остановился</translation>
    </message>
    <message>
        <source>job %1 completed with errors</source>
        <translation>задание %1 завершено с ошибками</translation>
    </message>
    <message>
        <source>job %1 could not be released: %2</source>
        <translation>не удалось снять задание %1 с удержания: %2</translation>
    </message>
    <message>
        <source>job %1 could not be cancelled: %2</source>
        <translation>не удалось отменить задание %1: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: cannot be reached: %2</source>
        <translation>Принтер «%1»: недоступен: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: the job was refused: %2</source>
        <translation>Принтер «%1»: задание отклонено: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: the document was refused: %2</source>
        <translation>Принтер «%1»: документ отклонён: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: the document could not be sent: %2</source>
        <translation>Принтер «%1»: не удалось отправить документ: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot;: the job failed: %2</source>
        <translation>Принтер «%1»: задание не выполнено: %2</translation>
    </message>
    <message>
        <source>cannot make a temporary file for the printer&apos;s driver description</source>
        <translation>не удаётся создать временный файл для описания драйвера принтера</translation>
    </message>
    <message>
        <source>printer &quot;%1&quot; cannot be reached: %2</source>
        <translation>принтер «%1» недоступен: %2</translation>
    </message>
    <message>
        <source>printer &quot;%1&quot; cannot print text mode: it expects a page description, not ESC/P or plain text</source>
        <translation>принтер «%1» не может печатать в текстовом режиме: он ожидает описание страниц, а не ESC/P или простой текст</translation>
    </message>
    <message>
        <source>printer &quot;%1&quot; refused the job: %2</source>
        <translation>принтер «%1» отклонил задание: %2</translation>
    </message>
    <message>
        <source>printer &quot;%1&quot; refused the document: %2</source>
        <translation>принтер «%1» отклонил документ: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a printer of the print server</source>
        <translation>«%1» — не принтер сервера печати</translation>
    </message>
    <message>
        <source>Cannot compress a page of the print file</source>
        <translation>Не удаётся сжать страницу файла печати</translation>
    </message>
    <message>
        <source>Cannot write the print file %1: %2</source>
        <translation>Не удаётся записать файл печати %1: %2</translation>
    </message>
    <message>
        <source>Cannot embed the font &quot;%1&quot; in the print file</source>
        <translation>Не удаётся встроить шрифт «%1» в файл печати</translation>
    </message>
    <message>
        <source>Cannot embed the font %1</source>
        <translation>Не удаётся встроить шрифт %1</translation>
    </message>
    <message>
        <source>Cannot create the print file in %1: %2</source>
        <translation>Не удаётся создать файл печати в %1: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>The font &quot;%1&quot; of %2 points is too large to print at %3 dpi</source>
        <translation>Шрифт «%1» размером %2 пт слишком велик для печати с разрешением %3 dpi</translation>
    </message>
    <message>
        <source>Cannot find the current folder: %1</source>
        <translation>Не удаётся определить текущую папку: %1</translation>
    </message>
    <message>
        <source>Printer is not printing</source>
        <translation>Принтер сейчас не печатает</translation>
    </message>
    <message>
        <source>Printer selected is not valid</source>
        <translation>Выбран недопустимый принтер</translation>
    </message>
    <message>
        <source>Printing in progress</source>
        <translation>Печать уже идёт</translation>
    </message>
    <message>
        <source>Graphics printing needs a QGuiApplication or QApplication object: create one in main before printing</source>
        <translation>Для графической печати нужен объект QGuiApplication или QApplication: создайте его в main до печати</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; cannot be reached: %2</source>
        <translation>Принтер «%1» недоступен: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; takes raw data only and cannot print graphics</source>
        <translation>Принтер «%1» принимает только необработанные данные и не может печатать графику</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; is not accepting jobs</source>
        <translation>Принтер «%1» не принимает задания</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; is not accepting jobs: %2</source>
        <translation>Принтер «%1» не принимает задания: %2</translation>
    </message>
    <message>
        <source>Printer &quot;%1&quot; has no paper of %2 x %3 mm</source>
        <translation>У принтера «%1» нет бумаги %2 x %3 мм</translation>
    </message>
    <message>
        <source>Cannot create the print file: %1</source>
        <translation>Не удаётся создать файл печати: %1</translation>
    </message>
    <message>
        <source>Cannot start the print job</source>
        <translation>Не удаётся начать задание печати</translation>
    </message>
    <message>
        <source>Cannot write the print file %1: not all of it was written (%2)</source>
        <translation>Не удаётся записать файл печати %1: он записан не полностью (%2)</translation>
    </message>
    <message>
        <source>the connection to the print server broke: %1</source>
        <translation>соединение с сервером печати прервано: %1</translation>
    </message>
</context>
<context>
    <name>PrintJob</name>
    <message>
        <source>A print job is used only on the thread that made it (the thread of the Qt application object)</source>
        <translation>Задание печати используется только в потоке, который его создал (в потоке объекта приложения Qt)</translation>
    </message>
    <message>
        <source>The print job has already ended</source>
        <translation>Задание печати уже завершено</translation>
    </message>
    <message>
        <source>Printing was cancelled</source>
        <translation>Печать отменена</translation>
    </message>
    <message>
        <source>A print job runs on the thread of the Qt application object only: the engine shares its fonts, code pages and open documents with the rest of the program</source>
        <translation>Задание печати выполняется только в потоке объекта приложения Qt: механизм печати разделяет шрифты, кодовые страницы и открытые документы с остальной программой</translation>
    </message>
    <message>
        <source>File mode writes a file, not to a printer: give the job a text file</source>
        <translation>Режим файла пишет в файл, а не на принтер: укажите заданию текстовый файл</translation>
    </message>
    <message>
        <source>The output mode %1 is not known</source>
        <translation>Режим вывода %1 неизвестен</translation>
    </message>
    <message>
        <source>The number of copies must be 1 or more</source>
        <translation>Число копий должно быть не меньше 1</translation>
    </message>
    <message>
        <source>The page list &quot;%1&quot; names no page</source>
        <translation>Список страниц «%1» не называет ни одной страницы</translation>
    </message>
    <message>
        <source>Graphics printing needs a QGuiApplication or QApplication object: create one in main before printing</source>
        <translation>Для графической печати нужен объект QGuiApplication или QApplication: создайте его в main до печати</translation>
    </message>
    <message>
        <source>The print server cannot be reached: %1</source>
        <translation>Сервер печати недоступен: %1</translation>
    </message>
    <message>
        <source>There is no printer &quot;%1&quot;</source>
        <translation>Принтера «%1» нет</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; is not accepting jobs</source>
        <translation>Принтер «%1» не принимает задания</translation>
    </message>
    <message>
        <source>Cannot keep the document for its copies: %1</source>
        <translation>Не удаётся сохранить документ для его копий: %1</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Не удаётся записать «%1»: %2</translation>
    </message>
    <message>
        <source>cannot keep the document for its copies: %1</source>
        <translation>не удаётся сохранить документ для его копий: %1</translation>
    </message>
    <message>
        <source>cannot read the document back for its copies: %1</source>
        <translation>не удаётся заново прочитать документ для его копий: %1</translation>
    </message>
    <message>
        <source>cannot read the document back: %1</source>
        <translation>не удаётся заново прочитать документ: %1</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source> (default)</source>
        <translation> (по умолчанию)</translation>
    </message>
    <message>
        <source>Printer setup</source>
        <translation>Настройка принтера</translation>
    </message>
    <message>
        <source>Printer:</source>
        <translation>Принтер:</translation>
    </message>
</context>
<context>
    <name>QorConst</name>
    <message>
        <source>Nothing to print</source>
        <translation>Нечего печатать</translation>
    </message>
    <message>
        <source>Error connecting to printer</source>
        <translation>Ошибка подключения к принтеру</translation>
    </message>
    <message>
        <source>Error opening document print</source>
        <translation>Ошибка открытия документа для печати</translation>
    </message>
    <message>
        <source>Error opening document file</source>
        <translation>Ошибка открытия файла документа</translation>
    </message>
    <message>
        <source>Error printing document</source>
        <translation>Ошибка печати документа</translation>
    </message>
    <message>
        <source>Error saving document</source>
        <translation>Ошибка сохранения документа</translation>
    </message>
    <message>
        <source>Error closing document</source>
        <translation>Ошибка закрытия документа</translation>
    </message>
    <message>
        <source>The file name has letters that code page %1 cannot hold. Please choose another name.</source>
        <translation>Имя файла содержит буквы, которых нет в кодовой странице %1. Выберите другое имя.</translation>
    </message>
    <message>
        <source>The margins (top %1 mm, bottom %2 mm, left %3 mm, right %4 mm) leave no room for a line of text on paper of %5 x %6 mm.</source>
        <translation>Поля (сверху %1 мм, снизу %2 мм, слева %3 мм, справа %4 мм) не оставляют места для строки текста на бумаге %5 x %6 мм.</translation>
    </message>
    <message>
        <source>Print setup</source>
        <translation>Параметры печати</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Print mode</source>
        <translation>Режим печати</translation>
    </message>
    <message>
        <source>Print Range</source>
        <translation>Диапазон печати</translation>
    </message>
    <message>
        <source>For example 1,3,5-12</source>
        <translation>Например, 1,3,5-12</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>Printer setup</source>
        <translation>Настройка принтера</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ориентация</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>Поля</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Положение</translation>
    </message>
    <message>
        <source>- # -</source>
        <translation>- # -</translation>
    </message>
    <message>
        <source>Text mode</source>
        <translation>Текстовый режим</translation>
    </message>
    <message>
        <source>Graphics mode</source>
        <translation>Графический режим</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Страница %1</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>Строки: %1</translation>
    </message>
    <message>
        <source>%1 of %2 lines</source>
        <translation>Строки: %1 из %2</translation>
    </message>
    <message>
        <source>The document is being handed over to the printer. It can no longer be cancelled.</source>
        <translation>Документ передаётся принтеру. Отменить его уже нельзя.</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Предварительный просмотр</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Первая страница</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Последняя страница</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Страница</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>из %1</translation>
    </message>
    <message>
        <source>more pages coming...</source>
        <translation>страницы ещё готовятся…</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Крупнее</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Мельче</translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation>Страница целиком</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>По ширине</translation>
    </message>
    <message>
        <source>The document has no pages.</source>
        <translation>В документе нет страниц.</translation>
    </message>
    <message>
        <source>Page %1 cannot be shown.</source>
        <translation>Страницу %1 не удаётся показать.</translation>
    </message>
    <message>
        <source>%1 copies cannot be printed: the number of copies must be from 0 to 65535.</source>
        <translation>Невозможно напечатать %1 копий: число копий должно быть от 0 до 65535.</translation>
    </message>
    <message>
        <source>%1 is a folder. Please choose a file name.</source>
        <translation>%1 — это папка. Выберите имя файла.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: %2.</source>
        <translation>Файл %1 нельзя записать: %2.</translation>
    </message>
    <message>
        <source>Increase %1</source>
        <translation>Увеличить: %1</translation>
    </message>
    <message>
        <source>Decrease %1</source>
        <translation>Уменьшить: %1</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует.
Заменить его?</translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation>Отм&amp;ена</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>&amp;Просмотр</translation>
    </message>
    <message>
        <source>Co&amp;mmon</source>
        <translation>О&amp;бщие</translation>
    </message>
    <message>
        <source>Pa&amp;ge Setup</source>
        <translation>Стр&amp;аница</translation>
    </message>
    <message>
        <source>N&amp;umbering</source>
        <translation>&amp;Нумерация</translation>
    </message>
    <message>
        <source>Te&amp;xt</source>
        <translation>Те&amp;кст</translation>
    </message>
    <message>
        <source>&amp;Text mode
G&amp;raphics mode
&amp;File</source>
        <translation>&amp;Текстовый
&amp;Графический
В &amp;файл</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;Все</translation>
    </message>
    <message>
        <source>Num&amp;bers</source>
        <translation>Но&amp;мера</translation>
    </message>
    <message>
        <source>Co&amp;pies</source>
        <translation>Коп&amp;ии</translation>
    </message>
    <message>
        <source>Pr&amp;inter</source>
        <translation>П&amp;ринтер</translation>
    </message>
    <message>
        <source>Tit&amp;le</source>
        <translation>&amp;Заголовок</translation>
    </message>
    <message>
        <source>Paper &amp;size</source>
        <translation>Размер б&amp;умаги</translation>
    </message>
    <message>
        <source>Por&amp;trait
&amp;Landscape</source>
        <translation>Кни&amp;жная
Альбо&amp;мная</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>&amp;Ширина</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>&amp;Высота</translation>
    </message>
    <message>
        <source>To&amp;p</source>
        <translation>Све&amp;рху</translation>
    </message>
    <message>
        <source>Le&amp;ft</source>
        <translation>С&amp;лева</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>&amp;Справа</translation>
    </message>
    <message>
        <source>&amp;Bottom</source>
        <translation>Сни&amp;зу</translation>
    </message>
    <message>
        <source>Without p&amp;ages (text and file mode only)</source>
        <translation>Без разбиения на страницы (текст и &amp;файл)</translation>
    </message>
    <message>
        <source>Num&amp;bering</source>
        <translation>Нумера&amp;ция</translation>
    </message>
    <message>
        <source>Number on &amp;first page</source>
        <translation>Номер на пер&amp;вой странице</translation>
    </message>
    <message>
        <source>Number of f&amp;irst page</source>
        <translation>Номер первой ст&amp;раницы</translation>
    </message>
    <message>
        <source>Fo&amp;rmat</source>
        <translation>&amp;Формат</translation>
    </message>
    <message>
        <source>Font (gra&amp;phics mode)</source>
        <translation>&amp;Шрифт (графика)</translation>
    </message>
    <message>
        <source>&amp;Default
No&amp;rmal
&amp;Elite
&amp;Condensed
Condensed eli&amp;te</source>
        <translation>По &amp;умолчанию
Об&amp;ычный
&amp;Элита
С&amp;жатый
Сжатый эли&amp;та</translation>
    </message>
    <message>
        <source>Tit&amp;le font</source>
        <translation>Шрифт &amp;заголовка</translation>
    </message>
    <message>
        <source>Text &amp;font</source>
        <translation>&amp;Шрифт текста</translation>
    </message>
    <message>
        <source>&amp;Interval</source>
        <translation>&amp;Интервал</translation>
    </message>
    <message>
        <source>Choose the file</source>
        <translation>Выбрать файл</translation>
    </message>
    <message>
        <source>Vertical position</source>
        <translation>Положение по вертикали</translation>
    </message>
    <message>
        <source>Horizontal position</source>
        <translation>Положение по горизонтали</translation>
    </message>
</context>
<context>
    <name>TDBNavigator</name>
    <message>
        <source>First record</source>
        <translation>Первая запись</translation>
    </message>
    <message>
        <source>Prior record</source>
        <translation>Предыдущая запись</translation>
    </message>
    <message>
        <source>Next record</source>
        <translation>Следующая запись</translation>
    </message>
    <message>
        <source>Last record</source>
        <translation>Последняя запись</translation>
    </message>
    <message>
        <source>Insert record</source>
        <translation>Вставить запись</translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>Удалить запись</translation>
    </message>
    <message>
        <source>Edit record</source>
        <translation>Изменить запись</translation>
    </message>
    <message>
        <source>Post edit</source>
        <translation>Сохранить изменения</translation>
    </message>
    <message>
        <source>Cancel edit</source>
        <translation>Отменить изменения</translation>
    </message>
    <message>
        <source>Refresh data</source>
        <translation>Обновить данные</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Удалить запись?</translation>
    </message>
    <message>
        <source>Record navigator</source>
        <translation>Навигатор записей</translation>
    </message>
    <message>
        <source>Delete the record %1?</source>
        <translation>Удалить запись %1?</translation>
    </message>
</context>
<context>
    <name>TDialPrint</name>
    <message>
        <source>Top</source>
        <translation>Сверху</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Снизу</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Жирный</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Курсив</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Подчёркнутый</translation>
    </message>
    <message>
        <source>StrikeOut</source>
        <translation>Зачёркнутый</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;ОК</translation>
    </message>
</context>
<context>
    <name>TFontChooser</name>
    <message>
        <source>Black</source>
        <translation>Чёрный</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Бордовый</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Оливковый</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Тёмно-синий</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Фиолетовый</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Сине-зелёный</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Серый</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Серебристый</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Ярко-зелёный</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтый</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Синий</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Фуксия</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Голубой</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Белый</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>&amp;Colour:</source>
        <translation>&amp;Цвет:</translation>
    </message>
</context>
</TS>
