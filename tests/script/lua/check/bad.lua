-- A misspelled static member of a registered class.
print(String.Fromat("{0}", 1))
