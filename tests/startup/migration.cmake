vantor_add_test(test_uMigrate SOURCES MigrateTest.cpp LIBS vantor_migration)
