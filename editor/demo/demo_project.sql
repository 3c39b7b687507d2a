-- The demo project over the two demo databases, filled into a copy of the empty project.
UPDATE "_ProjectInfo" SET "ProjectName" = 'Demo', "ProjectDescription" = 'Demo update project: compare the OLD and the NEW demo database, then create the update files and the report.',
  "CheckVersion" = 1, "GetVersionSQL" = 'SELECT Ver FROM AppVersion', "UpdateVersionSQL" = 'UPDATE AppVersion SET Ver = ''1.1''',
  "OldVersion" = '1.0', "NewVersion" = '1.1', "OldDBName" = 'OldDemo.db', "OldDBPath" = 'demo/',
  "NewDBName" = 'NewDemo.db', "NewDBPath" = 'demo/', "TablesChanged" = 1, "QueriesChanged" = 1,
  "UpdatedDBFile" = 'data/app.db';
