-- The OLD version of the demo application's database.
CREATE TABLE AppVersion (Ver VARCHAR(20));
INSERT INTO AppVersion VALUES ('1.0');
CREATE TABLE Customers (CustId INTEGER PRIMARY KEY, Name VARCHAR(40) NOT NULL, City VARCHAR(20), Phone VARCHAR(20));
CREATE INDEX CityIdx ON Customers (City);
CREATE TABLE Orders (OrderId INTEGER PRIMARY KEY, CustId INTEGER REFERENCES Customers (CustId), OrderDate DATETIME,
  Total CURRENCY);
CREATE INDEX OrderDateIdx ON Orders (OrderDate);
CREATE TABLE Notes (NoteId INTEGER PRIMARY KEY, Text TEXT);
INSERT INTO Customers VALUES (1, 'Hana Novak', 'Brno', '555-0101'), (2, 'Petr Svoboda', 'Praha', '555-0102');
INSERT INTO Orders VALUES (1, 1, '2024-03-01', 120.5), (2, 2, '2024-03-04', 80);
INSERT INTO Notes VALUES (1, 'Call back in spring');
