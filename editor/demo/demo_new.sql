-- The NEW version of the demo application's database.
CREATE TABLE AppVersion (Ver VARCHAR(20));
INSERT INTO AppVersion VALUES ('1.1');
CREATE TABLE Customers (CustId INTEGER PRIMARY KEY, Name VARCHAR(60) NOT NULL, City VARCHAR(20), Phone VARCHAR(20),
  Email VARCHAR(80));
CREATE INDEX CityIdx ON Customers (City);
CREATE UNIQUE INDEX EmailIdx ON Customers (Email);
CREATE TABLE Orders (OrderId INTEGER PRIMARY KEY, CustId INTEGER REFERENCES Customers (CustId), OrderDate DATETIME,
  Total CURRENCY, Status VARCHAR(10) DEFAULT 'new');
CREATE INDEX OrderDateIdx ON Orders (OrderDate DESC);
CREATE TABLE Products (ProdId INTEGER PRIMARY KEY, Title VARCHAR(50), Price CURRENCY);
CREATE INDEX TitleIdx ON Products (Title);
INSERT INTO Customers VALUES (1, 'Hana Novak', 'Brno', '555-0101', 'hana@example.org');
INSERT INTO Orders VALUES (1, 1, '2024-03-01', 120.5, 'paid');
INSERT INTO Products VALUES (1, 'Garden chair', 49.9);
