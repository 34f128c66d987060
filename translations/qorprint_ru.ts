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
        <source>Common</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Страница</translation>
    </message>
    <message>
        <source>Numbering</source>
        <translation>Нумерация</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Print mode</source>
        <translation>Режим печати</translation>
    </message>
    <message>
        <source>Text mode
Graphics mode
File</source>
        <translation>Текстовый
Графический
В файл</translation>
    </message>
    <message>
        <source>Print Range</source>
        <translation>Диапазон печати</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Numbers</source>
        <translation>Номера</translation>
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
        <source>Copies</source>
        <translation>Копии</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Принтер</translation>
    </message>
    <message>
        <source>Printer setup</source>
        <translation>Настройка принтера</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Заголовок</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Размер бумаги</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ориентация</translation>
    </message>
    <message>
        <source>Portrait
Landscape</source>
        <translation>Книжная
Альбомная</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>Поля</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Сверху</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Снизу</translation>
    </message>
    <message>
        <source>Without pages (text and file mode only)</source>
        <translation>Без разбиения на страницы (текст и файл)</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Положение</translation>
    </message>
    <message>
        <source>Number on first page</source>
        <translation>Номер на первой странице</translation>
    </message>
    <message>
        <source>Number of first page</source>
        <translation>Номер первой страницы</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>- # -</source>
        <translation>- # -</translation>
    </message>
    <message>
        <source>Font (graphics mode)</source>
        <translation>Шрифт (графика)</translation>
    </message>
    <message>
        <source>Text mode</source>
        <translation>Текстовый режим</translation>
    </message>
    <message>
        <source>Default
Normal
Elite
Condensed
Condensed elite</source>
        <translation>По умолчанию
Обычный
Элита
Сжатый
Сжатый элита</translation>
    </message>
    <message>
        <source>Graphics mode</source>
        <translation>Графический режим</translation>
    </message>
    <message>
        <source>Title font</source>
        <translation>Шрифт заголовка</translation>
    </message>
    <message>
        <source>Text font</source>
        <translation>Шрифт текста</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Интервал</translation>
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
        <source>Preview</source>
        <translation>Просмотр</translation>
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
</context>
<context>
    <name>TDialPrint</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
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
