local k = 0
for i = 1, 30000000 do
  k = k + (i % 7) * 3
  if k > 1000000 then
    k = k - 1000000
  end
end
print(k)
