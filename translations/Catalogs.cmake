# The translation catalogs: the languages, and the source folders whose texts each catalog holds.
set(QOR_LANGUAGES de ru)
set(QOR_CATALOGS qorprint qorprint-demo)
set(qorprint_SOURCES texts print dialogs data platform)  # the library's, installed with it
set(qorprint-demo_SOURCES app)                            # the demo program's
